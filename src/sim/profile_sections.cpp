#include "sim/profile_sections.h"

#include "sim/device_names.h"

namespace dvz {
namespace {

// The longest time a sensor setting may name, as for the operator's commands: a day.
constexpr std::int64_t kLongestMs = 24LL * 60 * 60 * 1000;
// More memory than any handheld has; a larger number is a typing slip.
constexpr std::uint64_t kMostMemoryBytes = 1ULL << 40;

const ProfileObject::Names<PermissionAnswer> kAnswers = {
    {"allow", PermissionAnswer::Allow},
    {"deny", PermissionAnswer::Deny},
    {"operator", PermissionAnswer::Operator},
};

void readScreen(ProfileObject& screen, DeviceProfile& profile) {
  DeviceInfo& d = profile.device;
  screen.readNumber("width", d.screenWidth, 1, 10000);
  screen.readNumber("height", d.screenHeight, 1, 10000);
  ProfileObject insets = screen.object("safeAreaInsets");
  insets.readNumber("top", d.safeAreaInsets.top, 0, 1000);
  insets.readNumber("left", d.safeAreaInsets.left, 0, 1000);
  insets.readNumber("bottom", d.safeAreaInsets.bottom, 0, 1000);
  insets.readNumber("right", d.safeAreaInsets.right, 0, 1000);
  insets.finish();
  screen.readNumber("topLayoutGuideLength", d.topLayoutGuideLength, 0, 1000);
}

void readAudio(ProfileObject& audio, DeviceProfile& profile) {
  audio.readNumber("outputVolume", profile.audio.outputVolume, 0, 1);
}

void readMotionSensor(ProfileObject& sensor, CMMotionManager::Sensor& out) {
  sensor.readBool("available", out.available);
  sensor.readName("behaviour", out.behaviour, sensorBehaviourNames());
  sensor.readWholeNumber("firstSampleMs", out.firstSampleMs, 0, kLongestMs);
  sensor.readWholeNumber("stopsAfterMs", out.stopsAfterMs, 0, kLongestMs);
}

void readAltimeter(ProfileObject& altimeter, CMAltimeter::Simulated& out) {
  altimeter.readBool("available", out.available);
  altimeter.readName("behaviour", out.behaviour, sensorBehaviourNames());
  altimeter.readNumber("pressure", out.pressure, 0, 200);
  altimeter.readWholeNumber("firstUpdateMs", out.firstUpdateMs, 0, kLongestMs);
  // A repeating update needs time between its turns.
  altimeter.readWholeNumber("updateIntervalMs", out.updateIntervalMs, 1, kLongestMs);
  altimeter.readWholeNumber("stopsAfterMs", out.stopsAfterMs, 0, kLongestMs);
}

void readMotion(ProfileObject& motion, DeviceProfile& profile) {
  motion.readBool("accelerometerRecordingAvailable",
                  profile.motion.accelerometerRecordingAvailable);
  static const std::pair<const char*, CMMotionStream> streams[] = {
      {"accelerometer", CMMotionStream::Accelerometer},
      {"gyroscope", CMMotionStream::Gyro},
      {"magnetometer", CMMotionStream::Magnetometer},
      {"deviceMotion", CMMotionStream::DeviceMotion},
  };
  for (const auto& [key, stream] : streams) {
    ProfileObject sensor = motion.object(key);
    readMotionSensor(sensor, profile.sensors.sensor(stream));
    sensor.finish();
  }
  ProfileObject altimeter = motion.object("altimeter");
  readAltimeter(altimeter, profile.altimeter);
  altimeter.finish();
}

void readBattery(ProfileObject& battery, DeviceProfile& profile) {
  battery.readName("state", profile.battery.batteryState, batteryStateNames());
}

void readMemory(ProfileObject& memory, DeviceProfile& profile) {
  memory.readWholeNumber("physicalBytes", profile.device.physicalMemory, 0, kMostMemoryBytes);
}

// null: no SIM.
void readCellular(ProfileObject& cellular, DeviceProfile& profile) {
  cellular.readNameOrNull("radioAccessTechnology", profile.cellular.radioAccessTechnology,
                          radioTechnologyNames());
}

void readStorage(ProfileObject& storage, DeviceProfile& profile) {
  NSFileManager::Simulated& disk = profile.storage;
  storage.readBool("documentsFolder", disk.hasDocumentsFolder);
  storage.readBool("diskFull", disk.diskFull);
  storage.readBool("readFails", disk.readFails);
  storage.readBool("writesAltered", disk.writesAltered);
  storage.readBool("removeFails", disk.removeFails);
}

void readCameraPermission(ProfileObject& camera, DeviceProfile& profile) {
  camera.readName("status", profile.camera.cameraStatus,
                  ProfileObject::Names<AVAuthorizationStatus>{
                      {"notDetermined", AVAuthorizationStatus::NotDetermined},
                      {"restricted", AVAuthorizationStatus::Restricted},
                      {"denied", AVAuthorizationStatus::Denied},
                      {"authorized", AVAuthorizationStatus::Authorized},
                  });
  camera.readName("answer", profile.camera.cameraAnswer, kAnswers);
}

void readMicrophonePermission(ProfileObject& microphone, DeviceProfile& profile) {
  microphone.readName("status", profile.audio.recordPermission,
                      ProfileObject::Names<AVAudioSessionRecordPermission>{
                          {"undetermined", AVAudioSessionRecordPermission::Undetermined},
                          {"denied", AVAudioSessionRecordPermission::Denied},
                          {"granted", AVAudioSessionRecordPermission::Granted},
                      });
  microphone.readName("answer", profile.audio.recordAnswer, kAnswers);
}

void readLocationPermission(ProfileObject& location, DeviceProfile& profile) {
  CLLocationManager::Simulated& l = profile.location;
  location.readBool("servicesEnabled", l.locationServicesEnabled);
  location.readName("status", l.authorizationStatus,
                    ProfileObject::Names<CLAuthorizationStatus>{
                        {"notDetermined", CLAuthorizationStatus::NotDetermined},
                        {"restricted", CLAuthorizationStatus::Restricted},
                        {"denied", CLAuthorizationStatus::Denied},
                        {"authorizedAlways", CLAuthorizationStatus::AuthorizedAlways},
                        {"authorizedWhenInUse", CLAuthorizationStatus::AuthorizedWhenInUse},
                    });
  location.readName("answer", l.whenInUseAnswer, kAnswers);
  location.readName("alwaysAnswer", l.alwaysAnswer, kAnswers);
}

void readMotionPermission(ProfileObject& motion, DeviceProfile& profile) {
  motion.readName("status", profile.motion.authorizationStatus, motionStatusNames());
  motion.readName("answer", profile.motion.answer, kAnswers);
}

// Each privacy-protected service: its starting status and what the user answers when asked.
void readPermissions(ProfileObject& permissions, DeviceProfile& profile) {
  static const ProfileSection services[] = {
      {"camera", readCameraPermission},
      {"microphone", readMicrophonePermission},
      {"location", readLocationPermission},
      {"motion", readMotionPermission},
  };
  for (const auto& service : services) {
    ProfileObject object = permissions.object(service.key);
    service.read(object, profile);
    object.finish();
  }
}

}  // namespace

const std::vector<ProfileSection>& profileSections() {
  static const std::vector<ProfileSection> sections = {
      {"screen", readScreen},
      {"audio", readAudio},
      {"motion", readMotion},
      {"battery", readBattery},
      {"memory", readMemory},
      {"cellular", readCellular},
      {"storage", readStorage},
      {"permissions", readPermissions},
  };
  return sections;
}

}  // namespace dvz
