/*
 * Turns the current state of the simulated hardware into short texts that tests can compare with a
 * literal. Callers can go through hardwareText, which picks the function for a service name, or
 * call one of the functions directly. The functions read the hardware afresh on each call and
 * change nothing, so a text taken before a command and one taken after it can be compared.
 * Wording, order and separators are part of the result: changing them changes what the tests must
 * expect.
 */
#pragma once

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "platform/biometrics/biometrics_hardware.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/foundation/file_manager.h"
#include "platform/location/location_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/motion/altimeter.h"
#include "platform/motion/altimeter_hardware.h"
#include "platform/motion/motion_hardware.h"
#include "platform/motion/motion_manager.h"
#include "platform/motion/sensor_recorder.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/radios/bluetooth_hardware.h"
#include "platform/radios/telephony.h"
#include "platform/radios/telephony_hardware.h"
#include "platform/radios/wifi_hardware.h"
#include "platform/ui/url_opening_hardware.h"

namespace dvz::simtest {

// The simulated hardware as the services hold it, one service at a time, so that a table of profile
// texts or operator commands can say what each leaves. The names are spelt out here rather than
// taken from the simulator's own tables, so that a wrong row there shows.
inline const char* behaviourText(CMSensorBehaviour behaviour) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when one is added. The "?" after the switch is reached only by a value that has no case.
  switch (behaviour) {
    case CMSensorBehaviour::Working:
      return "working";
    case CMSensorBehaviour::Silent:
      return "silent";
    case CMSensorBehaviour::Stopping:
      return "stopping";
  }
  return "?";
}

// The order of these rows is the order in which both sensorsText and timingsText list the streams.
inline const std::pair<const char*, CMMotionStream> kSensorStreams[] = {
    {"accelerometer", CMMotionStream::Accelerometer},
    {"gyroscope", CMMotionStream::Gyro},
    {"magnetometer", CMMotionStream::Magnetometer},
    {"device-motion", CMMotionStream::DeviceMotion},
};

// "accelerometer working, gyroscope missing, ..., altimeter silent"
inline std::string sensorsText() {
  std::string out;
  for (const auto& [name, stream] : kSensorStreams) {
    const MotionHardware::Sensor& s = simulatedHardware<MotionHardware>().sensor(stream);
    // A missing sensor hides its behaviour, so a change of behaviour does not show until the
    // sensor is available. The trailing comma is always right, because the altimeter follows the
    // loop.
    out += std::string(name) + " " + (s.available ? behaviourText(s.behaviour) : "missing") + ", ";
  }
  // The altimeter is a service of its own and not a motion stream, so it is added by hand after
  // the loop.
  const AltimeterHardware& a = simulatedHardware<AltimeterHardware>();
  return out + "altimeter " + (a.available ? behaviourText(a.behaviour) : "missing");
}

// "accelerometer 10/500, ..., altimeter 100/1000/500 at 101.325 kPa": first sample and stop,
// for the altimeter first update, interval and stop.
inline std::string timingsText() {
  std::string out;
  for (const auto& [name, stream] : kSensorStreams) {
    const MotionHardware::Sensor& s = simulatedHardware<MotionHardware>().sensor(stream);
    // Times are printed for missing sensors too; availability shows only in sensorsText. A first
    // sample at 10 and a stop at 500 give "accelerometer 10/500, ".
    out += std::string(name) + " " + std::to_string(s.firstSampleMs) + "/" +
           std::to_string(s.stopsAfterMs) + ", ";
  }
  const AltimeterHardware& a = simulatedHardware<AltimeterHardware>();
  char pressure[32];
  // "%g" keeps six significant digits and drops trailing zeros, so 101.325 stays "101.325", where
  // std::to_string would give "101.325000".
  std::snprintf(pressure, sizeof pressure, "%g", a.pressure);
  return out + "altimeter " + std::to_string(a.firstUpdateMs) + "/" +
         std::to_string(a.updateIntervalMs) + "/" + std::to_string(a.stopsAfterMs) + " at " +
         pressure + " kPa";
}

inline std::string batteryText() {
  // Covers only the charging state; the percentage and the drain are in chargeText.
  switch (simulatedHardware<UIDeviceHardware>().batteryState) {
    case UIDeviceBatteryState::Unknown:
      return "unknown";
    case UIDeviceBatteryState::Unplugged:
      return "unplugged";
    case UIDeviceBatteryState::Charging:
      return "charging";
    case UIDeviceBatteryState::Full:
      return "full";
  }
  return "?";
}

// "80%, 0.3/min, 0.8/min under load, thermal 0": the charge, its drain and the thermal state.
inline std::string chargeText() {
  const UIDeviceHardware& battery = simulatedHardware<UIDeviceHardware>();
  std::ostringstream out;
  // Tests whether there is a reading and not its value, so an empty battery prints "0%" and only
  // an absent reading prints "unreadable".
  if (battery.batteryPercent) {
    out << *battery.batteryPercent << "%";
  } else {
    out << "unreadable";
  }
  // The thermal state is printed as its enumerator's number, so expected texts depend on the
  // numbering of that enum.
  out << ", " << battery.drainPerMinute << "/min, " << battery.drainPerMinuteUnderLoad
      << "/min under load, thermal " << static_cast<int>(battery.thermalState);
  return out.str();
}

inline std::string motionPermissionText() {
  // The permission is held by the sensor recorder's hardware, not by MotionHardware, which the
  // sensor texts read.
  switch (simulatedHardware<SensorRecorderHardware>().authorizationStatus) {
    case CMAuthorizationStatus::NotDetermined:
      return "notDetermined";
    case CMAuthorizationStatus::Restricted:
      return "restricted";
    case CMAuthorizationStatus::Denied:
      return "denied";
    case CMAuthorizationStatus::Authorized:
      return "authorized";
  }
  return "?";
}

// The constant's text, or "no SIM".
inline std::string cellularText() {
  // Only an absent value means "no SIM"; a text that is present is returned as it stands, even if
  // empty.
  return simulatedHardware<TelephonyHardware>().radioAccessTechnology.value_or("no SIM");
}

// "documents folder, full, read fails, writes altered, remove fails", naming only the faults set.
inline std::string diskText() {
  const DiskHardware& d = simulatedHardware<DiskHardware>();
  // The folder is always named and the faults follow in a fixed order, whatever order they were
  // set in. A full disk without the folder gives "no documents folder, full".
  std::string out = d.hasDocumentsFolder ? "documents folder" : "no documents folder";
  if (d.diskFull) out += ", full";
  if (d.readFails) out += ", read fails";
  if (d.writesAltered) out += ", writes altered";
  if (d.removeFails) out += ", remove fails";
  return out;
}

// "Devezo Mobile, VoIP allowed, us 310 260", with "?" for a text not known; or "no provider".
inline std::string carrierText() {
  const auto& carrier = simulatedHardware<TelephonyHardware>().carrier;
  if (!carrier) return "no provider";
  // Each text of a provider can be absent on its own. Without a country code the example above
  // would end in "? 310 260", so the remaining parts keep their places.
  const auto known = [](const std::optional<std::string>& text) { return text.value_or("?"); };
  return known(carrier->carrierName) + ", VoIP " +
         (carrier->allowsVOIP ? "allowed" : "not allowed") + ", " +
         known(carrier->isoCountryCode) + " " + known(carrier->mobileCountryCode) + " " +
         known(carrier->mobileNetworkCode);
}

// "joined Devezo Lab at a4:2b:8c:10:00:01" or "not joined", and ", name withheld".
inline std::string wifiText() {
  const WiFiHardware& wifi = simulatedHardware<WiFiHardware>();
  std::string out = wifi.network ? "joined " + wifi.network->name + " at " + wifi.network->address
                                 : std::string("not joined");
  // Independent of the first part: a joined network keeps its name in this text even when it is
  // withheld, and "not joined, name withheld" is possible too.
  if (wifi.networkInfoWithheld) out += ", name withheld";
  return out;
}

// "sensor, far", "sensor, near" or "no sensor".
inline std::string proximityText() {
  const UIDeviceHardware& device = simulatedHardware<UIDeviceHardware>();
  // Without a sensor objectNear is left out, even if it is set.
  if (!device.hasProximitySensor) return "no sensor";
  return device.objectNear ? "sensor, near" : "sensor, far";
}

// Gravity as the accelerometer and device motion read it: "0 -1 0 / 0 -1 0".
inline std::string gravityText() {
  const MotionHardware& motion = simulatedHardware<MotionHardware>();
  // A "%g" number takes at most 13 characters, as in "-1.23457e-308". Six of them, 7 characters of
  // separators and the closing zero make 86, which fits into 96.
  char text[96];
  // The accelerometer's vector comes before the slash and device motion's after it, so a command
  // that sets only one of them shows. Negative zero prints as "-0", which differs from "0" in a
  // comparison.
  std::snprintf(text, sizeof text, "%g %g %g / %g %g %g", motion.acceleration.x,
                motion.acceleration.y, motion.acceleration.z, motion.gravity.x, motion.gravity.y,
                motion.gravity.z);
  return text;
}

// "services on, authorizedWhenInUse, fix 52.52 13.405" or "services off, denied, no fix".
inline std::string locationText() {
  const LocationHardware& l = simulatedHardware<LocationHardware>();
  // Indexed by the enumerator's number, so the names must stay in the order of the enum and the
  // status must lie between 0 and 4.
  static const char* const statuses[] = {"notDetermined", "restricted", "denied",
                                         "authorizedAlways", "authorizedWhenInUse"};
  std::string out = std::string("services ") + (l.locationServicesEnabled ? "on" : "off") + ", " +
                    statuses[static_cast<int>(l.authorizationStatus)];
  if (!l.location) return out + ", no fix";
  char fix[64];
  // Six significant digits are kept: 13.405 prints whole, but 52.123456 becomes "52.1235", so
  // expected texts must use the rounded form.
  std::snprintf(fix, sizeof fix, ", fix %g %g", l.location->coordinate.latitude,
                l.location->coordinate.longitude);
  return out + fix;
}

// "low energy, on, allowedAlways; Beacon, Tag", or "no low energy", "off", "denied",
// "restricted", and "nothing in range".
inline std::string bluetoothText() {
  const BluetoothHardware& radio = simulatedHardware<BluetoothHardware>();
  // Also indexed by number, here from 0 to 3. The last name differs from the location list, so the
  // two tables cannot be shared.
  static const char* const authorizations[] = {"notDetermined", "restricted", "denied",
                                               "allowedAlways"};
  std::string out = std::string(radio.lowEnergySupported ? "low energy" : "no low energy") + ", " +
                    (radio.poweredOn ? "on" : "off") + ", " +
                    authorizations[static_cast<int>(radio.authorization)] + ";";
  // The semicolon is already in place, so an empty list reads "...; nothing in range".
  if (radio.peripherals.empty()) return out + " nothing in range";
  for (std::size_t i = 0; i < radio.peripherals.size(); ++i) {
    // The first name follows the semicolon after a space and later ones after a comma, giving ";
    // Beacon, Tag".
    out += (i == 0 ? " " : ", ") + radio.peripherals[i];
  }
  return out;
}

// "enrolled" or "not enrolled", and ", an answer ahead" while one waits for an evaluation.
inline std::string biometricsText() {
  const BiometricsHardware& sensor = simulatedHardware<BiometricsHardware>();
  std::string out = sensor.enrolled ? "enrolled" : "not enrolled";
  if (sensor.answerAhead) out += ", an answer ahead";
  return out;
}

// "places calls" or "no calls".
inline std::string callsText() {
  // Read from the same TelephonyHardware as the cellular and carrier texts, but from a flag of its
  // own, so calls can be possible with "no SIM".
  return simulatedHardware<TelephonyHardware>().placesCalls ? "places calls" : "no calls";
}

inline std::string urlsText() {
  return simulatedHardware<URLOpeningHardware>().opensURLs ? "opens URLs" : "refuses URLs";
}

// Used for the data sources of an input as well as for the headset's microphone.
inline const char* microphoneText(MicrophoneState state) {
  switch (state) {
    case MicrophoneState::Working:
      return "working";
    case MicrophoneState::Dead:
      return "dead";
    case MicrophoneState::Missing:
      return "missing";
  }
  return "?";
}

// "permission granted, headset plugged, slider; Bottom working, Front dead, Back working; headset
// working; receiver, speaker; fails: recorder", naming only the faults set.
inline std::string audioText() {
  const AudioHardware& a = simulatedHardware<AudioHardware>();
  // Anything that is neither granted nor denied reads "undetermined".
  const char* permission = a.recordPermission == AVAudioSessionRecordPermission::Granted ? "granted"
                           : a.recordPermission == AVAudioSessionRecordPermission::Denied
                               ? "denied"
                               : "undetermined";
  std::string out = std::string("permission ") + permission + ", headset " +
                    (a.headsetPlugged ? "plugged" : "out") + (a.volumeSlider ? ", slider" : "");
  out += ";";
  // An absent list prints " no inputs", while a list that is present but empty prints nothing,
  // leaving two semicolons side by side.
  if (!a.inputs) out += " no inputs";
  // value_or returns a copy that lives as long as the loop, so the references to its elements stay
  // valid; an absent list simply gives no rounds.
  for (const AudioInputHardware& input : a.inputs.value_or(std::vector<AudioInputHardware>{})) {
    out += " " + input.name + ":";
    for (const auto& source : input.dataSources.value_or(std::vector<AudioDataSourceHardware>{})) {
      // Sources are separated by spaces alone: an input "Mic" with Bottom working and Front dead
      // adds " Mic: Bottom working Front dead".
      out += " " + source.name + " " + microphoneText(source.state);
    }
  }
  // The microphone's state is printed whether or not the headset is plugged in.
  out += "; headset " + std::string(microphoneText(a.headsetMicrophone)) + ";";
  for (const AudioOutputHardware& output : a.outputs) out += " " + output.name;
  // Holds pointers, so no error is copied. The row order sets the order of the names after
  // "fails:".
  const std::pair<const char*, const std::optional<NSError>*> failures[] = {
      {"category", &a.categoryError},     {"activate", &a.activateError},
      {"deactivate", &a.deactivateError}, {"preferredDataSource", &a.preferredDataSourceError},
      {"outputOverride", &a.overrideError}, {"recorder", &a.recorderError},
      {"player", &a.playerError}};
  std::string failing;
  for (const auto& [name, error] : failures) {
    // Only the presence of an error counts, not its content. Errors for activate and player give
    // "; fails: activate, player".
    if (error->has_value()) failing += std::string(failing.empty() ? "" : ", ") + name;
  }
  if (!failing.empty()) out += "; fails: " + failing;
  return out;
}

// Names must match exactly, including the space in "motion permission". An unknown name gives a
// text instead of an exception, so a misspelt table row fails its comparison and shows the name it
// used.
inline std::string hardwareText(std::string_view service) {
  if (service == "audio") return audioText();
  if (service == "sensors") return sensorsText();
  if (service == "timings") return timingsText();
  if (service == "battery") return batteryText();
  if (service == "charge") return chargeText();
  // Comes from the device information and not from a simulated service; it is a bare number
  // without a unit.
  if (service == "memory") return std::to_string(currentDeviceInfo().physicalMemory);
  if (service == "motion permission") return motionPermissionText();
  if (service == "cellular") return cellularText();
  if (service == "disk") return diskText();
  if (service == "carrier") return carrierText();
  if (service == "wifi") return wifiText();
  if (service == "proximity") return proximityText();
  if (service == "gravity") return gravityText();
  if (service == "location") return locationText();
  if (service == "urls") return urlsText();
  if (service == "bluetooth") return bluetoothText();
  if (service == "biometrics") return biometricsText();
  if (service == "calls") return callsText();
  return "(no service " + std::string(service) + ")";
}

}  // namespace dvz::simtest
