#include "sim/profile_sections.h"

namespace dvz {
namespace {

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

void readMotion(ProfileObject& motion, DeviceProfile& profile) {
  motion.readBool("accelerometerRecordingAvailable",
                  profile.motion.accelerometerRecordingAvailable);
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
  motion.readName("status", profile.motion.authorizationStatus,
                  ProfileObject::Names<CMAuthorizationStatus>{
                      {"notDetermined", CMAuthorizationStatus::NotDetermined},
                      {"restricted", CMAuthorizationStatus::Restricted},
                      {"denied", CMAuthorizationStatus::Denied},
                      {"authorized", CMAuthorizationStatus::Authorized},
                  });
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
      {"permissions", readPermissions},
  };
  return sections;
}

}  // namespace dvz
