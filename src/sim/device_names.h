#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/device/ui_device.h"
#include "platform/location/location_manager.h"
#include "platform/motion/motion_manager.h"
#include "platform/motion/sensor_behaviour.h"
#include "platform/motion/sensor_recorder.h"

namespace dvz {

// The words for the simulated hardware's states that the device profile and the operator's
// commands share, so that a profile value can always be typed as a command and back.
template <class E>
using NameTable = std::vector<std::pair<std::string_view, E>>;

// working, silent, stopping
const NameTable<CMSensorBehaviour>& sensorBehaviourNames();
// unknown, unplugged, charging, full
const NameTable<UIDeviceBatteryState>& batteryStateNames();
// nominal, fair, serious, critical
const NameTable<NSProcessInfoThermalState>& thermalStateNames();
// notDetermined, restricted, denied, authorized
const NameTable<CMAuthorizationStatus>& motionStatusNames();
// notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse
const NameTable<CLAuthorizationStatus>& locationStatusNames();
// "GPRS" ... "NR": each CTRadioAccessTechnology constant by its name without that prefix.
const NameTable<std::string>& radioTechnologyNames();

template <class E>
std::vector<std::string_view> wordsOf(const NameTable<E>& names) {
  std::vector<std::string_view> words;
  for (const auto& name : names) words.push_back(name.first);
  return words;
}

}  // namespace dvz
