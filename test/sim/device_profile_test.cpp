#include "sim/device_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "sim/sim_error.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

const std::string kDevices = std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/";

std::string errorOf(const std::string& text, const std::string& name = "p.json") {
  try {
    parseProfile(text, name);
  } catch (const SimError& e) {
    return e.what();
  }
  return "(no error)";
}

class DeviceProfileTest : public SimTest {};

TEST_F(DeviceProfileTest, BuiltInProfileIsAnAskedAndGrantedPhoneAndMatchesThePlatformDefaults) {
  applyProfile(builtInProfile());
  const DeviceInfo& d = currentDeviceInfo();
  EXPECT_EQ(d.machine, "iPhone14,5");
  EXPECT_EQ(d.systemVersion, "17.5");
  EXPECT_EQ(d.screenWidth, 390);
  EXPECT_EQ(d.screenHeight, 844);
  EXPECT_EQ(d.safeAreaInsets.top, 47);
  EXPECT_EQ(AVAudioSession::sharedInstance()->outputVolume(), 0.5f);
  EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo),
            AVAuthorizationStatus::NotDetermined);
  EXPECT_EQ(AVAudioSession::sharedInstance()->recordPermission(),
            AVAudioSessionRecordPermission::Undetermined);
  EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::NotDetermined);
  EXPECT_TRUE(CLLocationManager::locationServicesEnabled());
  EXPECT_EQ(CMSensorRecorder::authorizationStatus(), CMAuthorizationStatus::NotDetermined);

  // The platform's own defaults (what a test without a profile sees) are the same device.
  const DeviceProfile& p = builtInProfile();
  const DeviceInfo platform;
  EXPECT_EQ(p.device.machine, platform.machine);
  EXPECT_EQ(p.device.systemVersion, platform.systemVersion);
  EXPECT_EQ(p.device.screenWidth, platform.screenWidth);
  EXPECT_EQ(p.device.screenHeight, platform.screenHeight);
  EXPECT_EQ(p.device.safeAreaInsets.top, platform.safeAreaInsets.top);
  EXPECT_EQ(p.device.safeAreaInsets.bottom, platform.safeAreaInsets.bottom);
  EXPECT_EQ(p.device.topLayoutGuideLength, platform.topLayoutGuideLength);
  EXPECT_EQ(p.audio.outputVolume, AVAudioSession::Simulated{}.outputVolume);
  EXPECT_EQ(p.camera.cameraAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.audio.recordAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.location.whenInUseAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.motion.answer, PermissionAnswer::Allow);
}

TEST_F(DeviceProfileTest, DefaultFileIsTheBuiltInProfile) {
  std::ifstream in(kDevices + "default.json");
  ASSERT_TRUE(in);
  EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::parse(builtInProfileText()));
}

TEST_F(DeviceProfileTest, ShippedProfilesDescribeTheirDevices) {
  struct Case {
    const char* file;
    const char* model;
    double width, height, top;
    int major;
  };
  const Case cases[] = {
      {"default.json", "iPhone14,5", 390, 844, 47, 17},
      {"iphone-se.json", "iPhone8,4", 320, 568, 20, 15},
      {"ipad.json", "iPad13,1", 820, 1180, 24, 17},
      {"operator-answers.json", "iPhone14,5", 390, 844, 47, 17},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    applyProfile(loadProfile(kDevices + c.file));
    const DeviceInfo& d = currentDeviceInfo();
    EXPECT_EQ(d.machine, c.model);
    EXPECT_EQ(d.screenWidth, c.width);
    EXPECT_EQ(d.screenHeight, c.height);
    EXPECT_EQ(d.safeAreaInsets.top, c.top);
    EXPECT_EQ(systemMajorVersion(), c.major);
  }
  // Every file in the folder is one of the cases, so none goes untried.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kDevices)) {
    files += entry.path().extension() == ".json";
  }
  EXPECT_EQ(files, std::size(cases));
}

TEST_F(DeviceProfileTest, AProfileNamesOnlyWhatDiffersFromTheBuiltInOne) {
  const DeviceProfile p = parseProfile(R"({
    "model": "iPhone8,4",
    "screen": { "safeAreaInsets": { "top": 20 } },
    "permissions": {
      "camera": { "status": "denied" },
      "microphone": { "answer": "operator" },
      "location": { "servicesEnabled": false, "status": "authorizedWhenInUse" },
      "motion": { "answer": "deny" }
    }
  })",
                                       "p.json");
  EXPECT_EQ(p.device.machine, "iPhone8,4");
  EXPECT_EQ(p.device.screenWidth, 390);
  EXPECT_EQ(p.device.safeAreaInsets.top, 20);
  EXPECT_EQ(p.device.safeAreaInsets.bottom, 34);
  EXPECT_EQ(p.camera.cameraStatus, AVAuthorizationStatus::Denied);
  EXPECT_EQ(p.camera.cameraAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.audio.recordAnswer, PermissionAnswer::Operator);
  EXPECT_FALSE(p.location.locationServicesEnabled);
  EXPECT_EQ(p.location.authorizationStatus, CLAuthorizationStatus::AuthorizedWhenInUse);
  EXPECT_EQ(p.motion.answer, PermissionAnswer::Deny);
  EXPECT_EQ(p.audio.outputVolume, 0.5f);
}

TEST_F(DeviceProfileTest, ABadProfileGetsOneMessageNamingTheFileAndTheKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"modle": "iPhone8,4"})", "p.json: unknown key 'modle'"},
      {R"({"permissions": {"camera": {"staus": "denied"}}})",
       "p.json: unknown key 'permissions.camera.staus'"},
      {R"({"screen": {"safeAreaInsets": {"top": 20, "botom": 0}}})",
       "p.json: unknown key 'screen.safeAreaInsets.botom'"},
      {R"({"permissions": {"bluetooth": {}}})", "p.json: unknown key 'permissions.bluetooth'"},
      {R"({"screen": {"width": "wide"}})",
       "p.json: 'screen.width' must be a number from 1 to 10000, not \"wide\""},
      {R"({"screen": {"height": 0}})",
       "p.json: 'screen.height' must be a number from 1 to 10000, not 0"},
      {R"({"audio": {"outputVolume": 1.5}})",
       "p.json: 'audio.outputVolume' must be a number from 0 to 1, not 1.5"},
      {R"({"permissions": {"camera": {"status": "maybe"}}})",
       "p.json: 'permissions.camera.status' must be one of \"notDetermined\", \"restricted\", "
       "\"denied\", \"authorized\", not \"maybe\""},
      {R"({"permissions": {"microphone": {"status": "authorized"}}})",
       "p.json: 'permissions.microphone.status' must be one of \"undetermined\", \"denied\", "
       "\"granted\", not \"authorized\""},
      {R"({"permissions": {"location": {"answer": "yes"}}})",
       "p.json: 'permissions.location.answer' must be one of \"allow\", \"deny\", \"operator\", "
       "not \"yes\""},
      {R"({"permissions": {"location": {"servicesEnabled": "no"}}})",
       "p.json: 'permissions.location.servicesEnabled' must be true or false, not \"no\""},
      {R"({"model": 14})", "p.json: 'model' must be a text in double quotes, not 14"},
      {R"({"model": ""})", "p.json: 'model' must not be empty"},
      {R"({"systemVersion": "seventeen"})",
       "p.json: 'systemVersion' must be a version such as \"17.5\", not \"seventeen\""},
      {R"({"screen": 390})", "p.json: 'screen' must be a JSON object, not 390"},
      {R"([1, 2])", "p.json: the profile must be a JSON object, not [1,2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(errorOf(c.text), c.message);
  }
}

TEST_F(DeviceProfileTest, ASyntaxErrorNamesTheFileLineAndColumn) {
  EXPECT_EQ(errorOf("{\n  \"model\": \"iPhone8,4\"\n  \"screen\": {}\n}", "se.json"),
            "se.json:3:10: syntax error while parsing object - unexpected string literal; "
            "expected '}'");
  EXPECT_EQ(errorOf("", "empty.json").rfind("empty.json:1:1: ", 0), 0u)
      << errorOf("", "empty.json");
}

TEST_F(DeviceProfileTest, AMissingFileIsNamed) {
  try {
    loadProfile("/no/such/phone.json");
    FAIL() << "no error";
  } catch (const SimError& e) {
    EXPECT_STREQ(e.what(),
                 "/no/such/phone.json: cannot open the device profile (No such file or directory)");
  }
}

}  // namespace
}  // namespace dvz::simtest
