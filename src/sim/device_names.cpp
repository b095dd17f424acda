/*
 * Holds the fixed tables that pair each word for a simulated hardware state with the platform
 * value it stands for. Each function builds its table on the first call and then hands out a const
 * reference to that same table, so callers may keep the reference but cannot change the rows. The
 * words are views of string literals, which live as long as the program. Nothing here checks for
 * duplicates, so the words have to stay distinct within a table.
 */
#include "sim/device_names.h"

#include "platform/radios/telephony.h"

namespace dvz {

const NameTable<CMSensorBehaviour>& sensorBehaviourNames() {
  static const NameTable<CMSensorBehaviour> names = {
      {"working", CMSensorBehaviour::Working},
      {"silent", CMSensorBehaviour::Silent},
      {"stopping", CMSensorBehaviour::Stopping},
  };
  return names;
}

// wordsOf lists the words in row order, so the position CommandArgs::oneOf returns for that list
// is also the row: charging gives 2, and row 2 holds UIDeviceBatteryState::Charging.
const NameTable<UIDeviceBatteryState>& batteryStateNames() {
  static const NameTable<UIDeviceBatteryState> names = {
      {"unknown", UIDeviceBatteryState::Unknown},
      {"unplugged", UIDeviceBatteryState::Unplugged},
      {"charging", UIDeviceBatteryState::Charging},
      {"full", UIDeviceBatteryState::Full},
  };
  return names;
}

const NameTable<NSProcessInfoThermalState>& thermalStateNames() {
  static const NameTable<NSProcessInfoThermalState> names = {
      {"nominal", NSProcessInfoThermalState::Nominal},
      {"fair", NSProcessInfoThermalState::Fair},
      {"serious", NSProcessInfoThermalState::Serious},
      {"critical", NSProcessInfoThermalState::Critical},
  };
  return names;
}

const NameTable<CMAuthorizationStatus>& motionStatusNames() {
  static const NameTable<CMAuthorizationStatus> names = {
      {"notDetermined", CMAuthorizationStatus::NotDetermined},
      {"restricted", CMAuthorizationStatus::Restricted},
      {"denied", CMAuthorizationStatus::Denied},
      {"authorized", CMAuthorizationStatus::Authorized},
  };
  return names;
}

// Location has no plain "authorized" as motion does: a grant is either authorizedAlways or
// authorizedWhenInUse.
const NameTable<CLAuthorizationStatus>& locationStatusNames() {
  static const NameTable<CLAuthorizationStatus> names = {
      {"notDetermined", CLAuthorizationStatus::NotDetermined},
      {"restricted", CLAuthorizationStatus::Restricted},
      {"denied", CLAuthorizationStatus::Denied},
      {"authorizedAlways", CLAuthorizationStatus::AuthorizedAlways},
      {"authorizedWhenInUse", CLAuthorizationStatus::AuthorizedWhenInUse},
  };
  return names;
}

// "none" is not among the rows, so a caller that accepts it for a missing SIM has to handle it
// apart from this table.
const NameTable<std::string>& radioTechnologyNames() {
  // Built on first use: the constants are namespace-scope strings of the platform's header.
  static const NameTable<std::string> names = {
      {"GPRS", CTRadioAccessTechnologyGPRS},
      {"Edge", CTRadioAccessTechnologyEdge},
      {"WCDMA", CTRadioAccessTechnologyWCDMA},
      {"HSDPA", CTRadioAccessTechnologyHSDPA},
      {"HSUPA", CTRadioAccessTechnologyHSUPA},
      {"CDMA1x", CTRadioAccessTechnologyCDMA1x},
      {"CDMAEVDORev0", CTRadioAccessTechnologyCDMAEVDORev0},
      {"CDMAEVDORevA", CTRadioAccessTechnologyCDMAEVDORevA},
      {"CDMAEVDORevB", CTRadioAccessTechnologyCDMAEVDORevB},
      {"eHRPD", CTRadioAccessTechnologyeHRPD},
      {"LTE", CTRadioAccessTechnologyLTE},
      {"NRNSA", CTRadioAccessTechnologyNRNSA},
      {"NR", CTRadioAccessTechnologyNR},
  };
  return names;
}

}  // namespace dvz
