/*
 * Parses the commands that change sensors, permissions, battery, heat, cellular radio and disk
 * while the application runs. Each parser checks its arguments, turns the words into platform
 * values through the shared name tables and returns a step that holds only those values. When the
 * step runs, it either writes a field of the simulated hardware or calls a setter of the hardware
 * class. Words that no table has, such as "missing" and "none", are added at the end of the list
 * and become an empty optional.
 */
#include "sim/device_commands.h"

#include <optional>
#include <string>

#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/location/location_hardware.h"
#include "platform/motion/altimeter_hardware.h"
#include "platform/motion/motion_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/radios/telephony_hardware.h"
#include "platform/media/audio_hardware.h"
#include "sim/audio_profile.h"
#include "sim/camera_names.h"
#include "sim/device_names.h"

namespace dvz {
namespace {

// The sensors as the operator names them; the altimeter is none of the motion streams.
const std::vector<std::string_view> kSensorNames = {"accelerometer", "gyroscope", "magnetometer",
                                                    "device-motion", "altimeter"};
// In the order of kSensorNames: "device-motion" is 3 in both. The altimeter, at 4, has no entry,
// so setSensor must deal with it before using this array.
constexpr CMMotionStream kStreams[] = {CMMotionStream::Accelerometer, CMMotionStream::Gyro,
                                       CMMotionStream::Magnetometer, CMMotionStream::DeviceMotion};
// The altimeter's place in kSensorNames; a sensor inserted before it there moves this number too.
constexpr std::size_t kAltimeter = 4;

// A sensor's behaviour, or none when it goes missing.
std::optional<CMSensorBehaviour> sensorState(const CommandArgs& args, std::size_t i) {
  std::vector<std::string_view> words = wordsOf(sensorBehaviourNames());
  words.push_back("missing");
  const std::size_t state = args.oneOf(i, words);
  // "missing" stands last, so it has to be caught before the index is used on the table, which is
  // one row shorter. With three behaviours in the table, it has index 3.
  if (state == words.size() - 1) return std::nullopt;
  return sensorBehaviourNames()[state].second;
}

void setSensor(std::size_t sensor, std::optional<CMSensorBehaviour> behaviour) {
  if (sensor == kAltimeter) {
    AltimeterHardware& altimeter = simulatedHardware<AltimeterHardware>();
    altimeter.available = behaviour.has_value();
    // Going missing leaves the old behaviour in place; coming back overwrites it with the one just
    // given.
    if (behaviour) altimeter.behaviour = *behaviour;
    return;
  }
  const CMMotionStream stream = kStreams[sensor];
  // Must leave here, because the optional is empty and is dereferenced below.
  if (!behaviour) return MotionHardware::setAvailable(stream, false);
  MotionHardware::setAvailable(stream, true);
  MotionHardware::setBehaviour(stream, *behaviour);
}

}  // namespace

OperatorStepPtr parseSensorCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the sensor and working, silent, stopping or missing");
  const std::size_t sensor = args.oneOf(0, kSensorNames);
  const std::optional<CMSensorBehaviour> behaviour = sensorState(args, 1);
  // The values are captured by copy, since the step runs after this parser has returned. `sensor
  // gyroscope silent` captures sensor 1 and the silent behaviour, then makes the gyroscope stream
  // available and sets that behaviour.
  return makeChangeStep([sensor, behaviour] { setSensor(sensor, behaviour); });
}

OperatorStepPtr parsePermissionCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the service and its status");
  // The index picks the branch: location is 1, microphone 2, camera 3, and motion, 0, falls
  // through to the end. Each branch checks the status against its own service's words, so
  // "granted" fits the microphone but not the camera.
  const std::size_t service = args.oneOf(0, {"motion", "location", "microphone", "camera"});
  if (service == 1) {
    const CLAuthorizationStatus status =
        locationStatusNames()[args.oneOf(1, wordsOf(locationStatusNames()))].second;
    // The user changes it in the settings: the application's managers hear it.
    return makeChangeStep([status] { LocationHardware::setAuthorizationStatus(status); });
  }
  if (service == 2) {
    const AVAudioSessionRecordPermission permission =
        recordPermissionNames()[args.oneOf(1, wordsOf(recordPermissionNames()))].second;
    // Location goes through a setter, but the microphone, camera and motion permissions are plain
    // fields that the step overwrites.
    return makeChangeStep(
        [permission] { simulatedHardware<AudioHardware>().recordPermission = permission; });
  }
  if (service == 3) {
    const AVAuthorizationStatus status =
        cameraStatusNames()[args.oneOf(1, wordsOf(cameraStatusNames()))].second;
    return makeChangeStep([status] { simulatedHardware<CaptureHardware>().cameraStatus = status; });
  }
  const CMAuthorizationStatus status =
      motionStatusNames()[args.oneOf(1, wordsOf(motionStatusNames()))].second;
  return makeChangeStep(
      [status] { simulatedHardware<SensorRecorderHardware>().authorizationStatus = status; });
}

OperatorStepPtr parseBatteryCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "the battery state");
  // "level" is tried before the battery states, so it must not become the name of a state.
  if (args.text(0) == "level") {
    args.expectCount(2, 2, "the percent, or unknown");
    std::optional<double> percent;
    // An empty percent stands for unknown. `battery level 80` passes 80 on a scale of 0 to 100,
    // not a fraction.
    if (args.text(1) != "unknown") percent = args.number(1, 0, 100);
    return makeChangeStep([percent] { UIDeviceHardware::setBatteryPercent(percent); });
  }
  // The first check allowed two arguments for the sake of `level`; a state takes none after it, so
  // `battery full 50` is refused here.
  args.expectCount(1, 1, "the battery state");
  const UIDeviceBatteryState state =
      batteryStateNames()[args.oneOf(0, wordsOf(batteryStateNames()))].second;
  return makeChangeStep([state] { UIDeviceHardware::setBatteryState(state); });
}

OperatorStepPtr parseThermalCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the thermal state");
  const NSProcessInfoThermalState state =
      thermalStateNames()[args.oneOf(0, wordsOf(thermalStateNames()))].second;
  return makeChangeStep([state] { UIDeviceHardware::setThermalState(state); });
}

OperatorStepPtr parseCellularCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the radio access technology or none");
  std::vector<std::string_view> words = wordsOf(radioTechnologyNames());
  words.push_back("none");
  const std::size_t choice = args.oneOf(0, words);
  std::optional<std::string> technology;
  // "none" is the last word, so its index plus one equals the size and the technology stays empty.
  // Any smaller index is a row of the table.
  if (choice + 1 < words.size()) technology = radioTechnologyNames()[choice].second;
  return makeChangeStep([technology] {
    simulatedHardware<TelephonyHardware>().radioAccessTechnology = technology;
  });
}

OperatorStepPtr parseDiskCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "full or ok");
  // "full" is index 0 and gives true; "ok" is 1 and clears the flag again.
  const bool full = args.oneOf(0, {"full", "ok"}) == 0;
  return makeChangeStep([full] { simulatedHardware<DiskHardware>().diskFull = full; });
}

const std::vector<CommandDefinition>& deviceCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"sensor", "sensor NAME STATE",
       "set sensor NAME (accelerometer, gyroscope, magnetometer, device-motion, altimeter) "
       "working, silent, stopping or missing",
       parseSensorCommand},
      {"permission", "permission motion|location|microphone|camera STATUS",
       "set the motion or camera permission to notDetermined, restricted, denied or authorized, "
       "the location permission to notDetermined, restricted, denied, authorizedAlways or "
       "authorizedWhenInUse, or the microphone's to undetermined, denied or granted",
       parsePermissionCommand},
      {"battery", "battery STATE|level PERCENT",
       "set the battery unknown, unplugged, charging or full; or its charge to PERCENT (0 to "
       "100), or to unknown: it can no longer be read",
       parseBatteryCommand},
      {"thermal", "thermal nominal|fair|serious|critical", "set the device's thermal state",
       parseThermalCommand},
      {"cellular", "cellular TECH|none",
       "attach the cellular radio with TECH (GPRS, Edge, ..., LTE, NRNSA, NR), or take the SIM out",
       parseCellularCommand},
      {"disk", "disk full|ok", "fill the disk, so that every write fails, or free it again",
       parseDiskCommand},
  };
  return commands;
}

}  // namespace dvz
