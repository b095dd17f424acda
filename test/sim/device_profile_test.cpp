/*
 * Checks the way from a device profile's JSON text to the simulated hardware and to what the
 * platform's classes then report. Some tests read the DeviceProfile that parseProfile returns;
 * others hand it to applyProfile and read the device back through currentDeviceInfo, the platform
 * calls and hardwareText. Bad profiles go through errorOf, which turns a SimError into its message
 * so that wording and key path can be compared. The device is shared state that applyProfile
 * changes, so the order of applying and reading matters within a test. Most checks are tables of
 * cases, with the file or text put into the failure's trace.
 */
#include "sim/device_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>

#include "hardware_text.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/dispatch/operation_queue.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/location/location_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/motion/altimeter_hardware.h"
#include "platform/motion/motion_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/radios/bluetooth_hardware.h"
#include "platform/ui/screen_hardware.h"
#include "sim/profile_bounds.h"
#include "sim/sim_error.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::ElementsAre;

// Tests append a bare file name to this prefix, so it has to end in a slash.
const std::string kDevices = std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/";

// Gives the message parseProfile refuses a text with. SimError is the one type caught: an
// exception of another type, such as one from the JSON library, passes through and fails the test.
// The default name is why the expected messages start with "p.json".
std::string errorOf(const std::string& text, const std::string& name = "p.json") {
  try {
    parseProfile(text, name);
  } catch (const SimError& e) {
    return e.what();
  }
  // A marker in place of an empty string, so a profile that is wrongly accepted shows plainly in
  // the comparison.
  return "(no error)";
}

// Adds nothing to SimTest; it gives these tests a suite name of their own.
class DeviceProfileTest : public SimTest {};

TEST_F(DeviceProfileTest, BuiltInProfileIsAnAskedAndGrantedPhoneAndMatchesThePlatformDefaults) {
  // The first half applies the profile and asks the platform's own classes, so it covers the way
  // through applyProfile as well as the values.
  applyProfile(builtInProfile());
  const DeviceInfo& d = currentDeviceInfo();
  EXPECT_EQ(d.machine, "iPhone14,5");
  EXPECT_EQ(d.systemVersion, "17.5");
  EXPECT_EQ(d.screenWidth, 390);
  EXPECT_EQ(d.screenHeight, 844);
  EXPECT_EQ(d.safeAreaInsets.top, 47);
  // Exact comparison works here because 0.5 has an exact binary form.
  EXPECT_EQ(AVAudioSession::sharedInstance()->outputVolume(), 0.5f);
  // The statuses are still undetermined while the answers checked further down are Allow: the
  // profile describes a phone that has not been asked yet, with the answer laid ready.
  EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo),
            AVAuthorizationStatus::NotDetermined);
  EXPECT_EQ(AVAudioSession::sharedInstance()->recordPermission(),
            AVAudioSessionRecordPermission::Undetermined);
  EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::NotDetermined);
  EXPECT_TRUE(CLLocationManager::locationServicesEnabled());
  EXPECT_EQ(CMSensorRecorder::authorizationStatus(), CMAuthorizationStatus::NotDetermined);

  // The platform's own defaults (what a test without a profile sees) are the same device.
  const DeviceProfile& p = builtInProfile();
  // A fresh DeviceInfo holds the defaults of its own type. It is not currentDeviceInfo(), which
  // the applyProfile above has already changed, so the comparison is not of the profile with
  // itself.
  const DeviceInfo platform;
  EXPECT_EQ(p.device.machine, platform.machine);
  EXPECT_EQ(p.device.systemVersion, platform.systemVersion);
  EXPECT_EQ(p.device.screenWidth, platform.screenWidth);
  EXPECT_EQ(p.device.screenHeight, platform.screenHeight);
  EXPECT_EQ(p.device.safeAreaInsets.top, platform.safeAreaInsets.top);
  EXPECT_EQ(p.device.safeAreaInsets.bottom, platform.safeAreaInsets.bottom);
  EXPECT_EQ(p.device.topLayoutGuideLength, platform.topLayoutGuideLength);
  // The temporary AudioHardware{} serves the same purpose as the fresh DeviceInfo: it carries the
  // type's defaults, whatever the simulated device holds now.
  EXPECT_EQ(p.hardware.get<AudioHardware>().outputVolume, AudioHardware{}.outputVolume);
  EXPECT_EQ(p.hardware.get<CaptureHardware>().cameraAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.hardware.get<AudioHardware>().recordAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.hardware.get<LocationHardware>().whenInUseAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.hardware.get<SensorRecorderHardware>().answer, PermissionAnswer::Allow);
  // Compares just whether there is a position. Two different positions would pass this line.
  EXPECT_EQ(p.hardware.get<LocationHardware>().location.has_value(),
            LocationHardware{}.location.has_value());
}

TEST_F(DeviceProfileTest, DefaultFileIsTheBuiltInProfile) {
  std::ifstream in(kDevices + "default.json");
  // Stops here if the file cannot be opened; parsing the failed stream would throw and hide the
  // reason.
  ASSERT_TRUE(in);
  // Both sides are compared as parsed JSON, so spacing and the order of keys in an object may
  // differ, while values and the order of list entries may not.
  EXPECT_EQ(nlohmann::json::parse(in), nlohmann::json::parse(builtInProfileText()));
}

TEST_F(DeviceProfileTest, ShippedProfilesDescribeTheirDevices) {
  struct Case {
    const char* file;
    const char* model;
    // The top value is the upper safe area inset, compared with safeAreaInsets.top below.
    double width, height, top;
    // The first number of the system version alone: 17 for "17.5".
    int major;
    // In bytes. The rows write it as a shift, 4ull << 30 being 4294967296; without the ull the
    // shift would overflow a 32-bit int.
    std::uint64_t memory;
    // What hardwareText prints for the service: the constant's full name, or "no SIM" when there
    // is no technology.
    const char* cellular;
  };
  const Case cases[] = {
      {"default.json", "iPhone14,5", 390, 844, 47, 17, 4ull << 30, "CTRadioAccessTechnologyLTE"},
      {"iphone-se.json", "iPhone8,4", 320, 568, 20, 15, 2ull << 30, "CTRadioAccessTechnologyLTE"},
      {"ipad.json", "iPad13,1", 820, 1180, 24, 17, 4ull << 30, "no SIM"},
      {"operator-answers.json", "iPhone14,5", 390, 844, 47, 17, 4ull << 30,
       "CTRadioAccessTechnologyLTE"},
      {"faulty-sensors.json", "iPhone14,5", 390, 844, 47, 17, 4ull << 30, "no SIM"},
      {"iphone-x.json", "iPhone10,3", 375, 812, 44, 16, 3ull << 30, "CTRadioAccessTechnologyLTE"},
      {"iphone-xs.json", "iPhone11,2", 375, 812, 44, 16, 3ull << 30,
       "CTRadioAccessTechnologyWCDMA"},
      {"location-off.json", "iPhone14,5", 390, 844, 47, 17, 4ull << 30,
       "CTRadioAccessTechnologyLTE"},
      {"iphone-11-pro.json", "iPhone12,3", 375, 812, 44, 17, 4ull << 30,
       "CTRadioAccessTechnologyLTE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Nothing is reset between the files. What a file leaves out has to come from the built-in
    // profile and not from the row before: after ipad.json with "no SIM", operator-answers.json
    // must show LTE again.
    applyProfile(loadProfile(kDevices + c.file));
    const DeviceInfo& d = currentDeviceInfo();
    EXPECT_EQ(d.machine, c.model);
    EXPECT_EQ(d.screenWidth, c.width);
    EXPECT_EQ(d.screenHeight, c.height);
    EXPECT_EQ(d.safeAreaInsets.top, c.top);
    EXPECT_EQ(systemMajorVersion(), c.major);
    // Asked through NSProcessInfo, so the row also shows that the profile's memory reaches the
    // platform call.
    EXPECT_EQ(NSProcessInfo::processInfo().physicalMemory(), c.memory);
    EXPECT_EQ(hardwareText("cellular"), c.cellular);
  }
  // Every file in the folder is one of the cases, so none goes untried.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kDevices)) {
    // The comparison adds 1 for a .json file and 0 for anything else. The iterator does not go
    // down into subfolders, so profiles placed there would not be counted.
    files += entry.path().extension() == ".json";
  }
  // A new profile in the folder needs a row above. With the nine rows and a tenth file this
  // compares 10 with 9 and fails.
  EXPECT_EQ(files, std::size(cases));
}

TEST_F(DeviceProfileTest, TheFaultySensorsPhoneFailsWhereItsDescriptionSays) {
  applyProfile(loadProfile(kDevices + "faulty-sensors.json"));
  // Three different faults in one text: a stopping sensor, a silent one and missing ones. Device
  // motion still works although the gyroscope is missing, because each sensor has settings of its
  // own and none is worked out from another.
  EXPECT_EQ(hardwareText("sensors"),
            "accelerometer stopping, gyroscope missing, magnetometer silent, device-motion "
            "working, altimeter missing");
  EXPECT_EQ(hardwareText("cellular"), "no SIM");
  EXPECT_EQ(hardwareText("disk"), "documents folder, full");
  EXPECT_EQ(hardwareText("battery"), "unplugged");
}

TEST_F(DeviceProfileTest, TheBuiltInHardwareIsThePlatformsOwnDefaultDevice) {
  // A test without a profile sees the platform's defaults; the simulator without one, the
  // built-in profile. They must be the same device.
  const char* services[] = {"sensors",   "timings", "battery",   "memory",     "cellular",
                            "disk",      "carrier", "wifi",      "proximity",  "audio",
                            "bluetooth", "calls",   "biometrics"};
  std::vector<std::string> platform;
  // The texts must be taken before applyProfile. Taken after it, both sides of the comparison
  // would describe the profile and the test could not fail.
  for (const char* service : services) platform.push_back(hardwareText(service));
  applyProfile(builtInProfile());
  for (std::size_t i = 0; i < std::size(services); ++i) {
    SCOPED_TRACE(services[i]);
    EXPECT_EQ(hardwareText(services[i]), platform[i]);
  }
  // The loop shows just that the two sides agree, which they would also do if both were wrong in
  // the same way. These two checks pin the actual values.
  EXPECT_EQ(hardwareText("sensors"),
            "accelerometer working, gyroscope working, magnetometer working, device-motion "
            "working, altimeter working");
  EXPECT_EQ(hardwareText("cellular"), "CTRadioAccessTechnologyLTE");
}

TEST_F(DeviceProfileTest, TheHardwareKeysReachTheServicesTheyDescribe) {
  struct Case {
    // A whole profile that names little more than the keys under test; the rest comes from the
    // built-in one.
    const char* text;
    // Picks the part of the hardware to print, so a row is not disturbed by services it does not
    // concern.
    const char* service;
    const char* expected;
  };
  // For "timings" a sensor prints first sample/stop in milliseconds, so 0/86400000 is the
  // gyroscope's firstSampleMs 0 and stopsAfterMs 86400000. The altimeter prints
  // first/interval/stop and the pressure: 0/1/2000 at 95.5 kPa. A key left out and a key set to
  // null differ: an empty cellular section keeps LTE, while a null technology is "no SIM". Inside
  // a carrier, null leaves just that field unknown, printed as "?".
  const Case cases[] = {
      {R"({"motion": {"gyroscope": {"available": false}}})", "sensors",
       "accelerometer working, gyroscope missing, magnetometer working, device-motion working, "
       "altimeter working"},
      {R"({"motion": {"accelerometer": {"behaviour": "stopping"},
                      "magnetometer": {"behaviour": "silent"},
                      "deviceMotion": {"available": false},
                      "altimeter": {"behaviour": "silent"}}})",
       "sensors",
       "accelerometer stopping, gyroscope working, magnetometer silent, device-motion missing, "
       "altimeter silent"},
      {R"({"motion": {"altimeter": {"available": false}}})", "sensors",
       "accelerometer working, gyroscope working, magnetometer working, device-motion working, "
       "altimeter missing"},
      {R"({"motion": {"gyroscope": {"firstSampleMs": 0, "stopsAfterMs": 86400000},
                      "altimeter": {"pressure": 95.5, "firstUpdateMs": 0,
                                    "updateIntervalMs": 1, "stopsAfterMs": 2000}}})",
       "timings",
       "accelerometer 10/500, gyroscope 0/86400000, magnetometer 10/500, device-motion 10/500, "
       "altimeter 0/1/2000 at 95.5 kPa"},
      {R"({"motion": {"deviceMotion": {"firstSampleMs": 250}}})", "timings",
       "accelerometer 10/500, gyroscope 10/500, magnetometer 10/500, device-motion 250/500, "
       "altimeter 100/1000/500 at 101.325 kPa"},
      {R"({"battery": {"state": "unknown"}})", "battery", "unknown"},
      {R"({"battery": {"state": "charging"}})", "battery", "charging"},
      {R"({"battery": {"state": "full"}})", "battery", "full"},
      {R"({"battery": {}})", "charge", "80%, 0.3/min, 0.8/min under load, thermal 0"},
      {R"({"battery": {"level": 42.5, "drainPerMinute": 0, "drainPerMinuteUnderLoad": 2}})",
       "charge", "42.5%, 0/min, 2/min under load, thermal 0"},
      {R"({"battery": {"level": null}})", "charge",
       "unreadable, 0.3/min, 0.8/min under load, thermal 0"},
      {R"({"thermal": {"state": "critical"}})", "charge",
       "80%, 0.3/min, 0.8/min under load, thermal 3"},
      {R"({"memory": {"physicalBytes": 0}})", "memory", "0"},
      {R"({"memory": {"physicalBytes": 2147483648}})", "memory", "2147483648"},
      {R"({"memory": {"physicalBytes": 1099511627776}})", "memory", "1099511627776"},
      {R"({"cellular": {"radioAccessTechnology": null}})", "cellular", "no SIM"},
      {R"({"cellular": {}})", "cellular", "CTRadioAccessTechnologyLTE"},
      {R"({"cellular": {"carrier": null}})", "carrier", "no provider"},
      {R"({"cellular": {"carrier": {"name": null, "allowsVOIP": false}}})", "carrier",
       "?, VoIP not allowed, us 310 260"},
      {R"({"cellular": {"carrier": null}, "wifi": {}})", "carrier", "no provider"},
      {R"({"cellular": {"carrier": {"isoCountryCode": "de", "mobileCountryCode": "262",
                                    "mobileNetworkCode": null}}})",
       "carrier", "Devezo Mobile, VoIP allowed, de 262 ?"},
      {R"({"wifi": {"network": null}})", "wifi", "not joined"},
      {R"({"wifi": {"network": {"name": "Cafe"}}})", "wifi", "joined Cafe at a4:2b:8c:10:00:01"},
      {R"({"wifi": {"network": {"name": "Cafe", "accessPoint": "12:34:56:78:9a:bc"},
                    "networkInfoWithheld": true}})",
       "wifi", "joined Cafe at 12:34:56:78:9a:bc, name withheld"},
      {R"({"proximity": {"sensor": false}})", "proximity", "no sensor"},
      {R"({"bluetooth": {}})", "bluetooth", "low energy, on, allowedAlways; Devezo Bench Beacon"},
      {R"({"bluetooth": {"poweredOn": false, "peripherals": []}})", "bluetooth",
       "low energy, off, allowedAlways; nothing in range"},
      {R"({"bluetooth": {"lowEnergy": false, "authorization": "denied",
                         "peripherals": ["Tag", "Watch"]}})",
       "bluetooth", "no low energy, on, denied; Tag, Watch"},
      {R"({"bluetooth": {"authorization": "restricted"}})", "bluetooth",
       "low energy, on, restricted; Devezo Bench Beacon"},
      {R"({"biometrics": {"enrolled": false}})", "biometrics", "not enrolled"},
      {R"({"cellular": {"placesCalls": false}})", "calls", "no calls"},
      {R"({"storage": {"documentsFolder": false}})", "disk", "no documents folder"},
      {R"({"storage": {"diskFull": true, "removeFails": true}})", "disk",
       "documents folder, full, remove fails"},
      {R"({"storage": {"readFails": true, "writesAltered": true}})", "disk",
       "documents folder, read fails, writes altered"},
      {R"({"audio": {"inputs": [{"name": "iPad Microphone",
                                 "dataSources": ["Front", "Top", "Right", "Back"]}],
                     "outputs": ["Speaker"], "microphones": {"top": "dead", "back": "missing"},
                     "volumeSlider": false}})",
       "audio",
       "permission undetermined, headset out; iPad Microphone: Front working Top dead Right "
       "working Back missing; headset working; Speaker"},
      {R"({"audio": {"inputs": null, "headset": {"plugged": true},
                     "microphones": {"headset": "missing"},
                     "failures": {"recorder": true, "player": true, "category": true}},
           "permissions": {"microphone": {"status": "granted"}}})",
       "audio",
       "permission granted, headset plugged, slider; no inputs; headset missing; Receiver "
       "Speaker; fails: category, recorder, player"},
      {R"({"audio": {"inputs": [{"name": "Mic"}, {"name": "Other", "dataSources": []}],
                     "failures": {"activate": true, "deactivate": true,
                                  "preferredDataSource": true, "outputOverride": true}}})",
       "audio",
       "permission undetermined, headset out, slider; Mic: Other:; headset working; Receiver "
       "Speaker; fails: activate, deactivate, preferredDataSource, outputOverride"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Each row starts from a fresh device. Otherwise a setting that a profile failed to overwrite,
    // such as the granted microphone permission of one row, could decide the result of the next.
    resetDevice();
    applyProfile(parseProfile(c.text, "p.json"));
    EXPECT_EQ(hardwareText(c.service), c.expected);
  }
  // Every technology by its constant's name without the prefix.
  for (const char* name : {"GPRS", "Edge", "WCDMA", "HSDPA", "HSUPA", "CDMA1x", "CDMAEVDORev0",
                           "CDMAEVDORevA", "CDMAEVDORevB", "eHRPD", "LTE", "NRNSA", "NR"}) {
    SCOPED_TRACE(name);
    // No reset is needed in this loop: each pass sets the same key and so replaces the technology
    // of the one before.
    applyProfile(parseProfile(
        std::string(R"({"cellular": {"radioAccessTechnology": ")") + name + "\"}}", "p.json"));
    // The profile takes the short name and the platform gives back the full constant: "Edge" must
    // come out as "CTRadioAccessTechnologyEdge".
    EXPECT_EQ(CTTelephonyNetworkInfo().currentRadioAccessTechnology(),
              std::string("CTRadioAccessTechnology") + name);
  }
}

// The hardware objects hold two kinds of data: settings, which a profile may change, and records
// of what was called or created, which it must leave alone. The test makes one record of each sort
// first, applies a profile, then looks at both kinds.
TEST_F(DeviceProfileTest, ApplyingAProfileKeepsWhatThePlatformRecordedItself) {
  CMMotionManager manager;
  manager.startGyroUpdates();
  CMAltimeter altimeter;
  // The handler is empty because the test looks at the recorded call and not at any altitude.
  altimeter.startRelativeAltitudeUpdatesToQueue(NSOperationQueue::mainQueue(),
                                                [](auto, auto) {});
  UIDevice::currentDevice().setBatteryMonitoringEnabled(true);
  NSFileManager& files = NSFileManager::defaultManager();
  // Asking for the documents folder is what gives the disk hardware its path, so it has to come
  // before that path is read below.
  const auto documents = files.URLsForDirectory_inDomains(NSSearchPathDirectory::DocumentDirectory,
                                                          NSSearchPathDomainMask::UserDomainMask);
  ASSERT_EQ(documents.size(), 1u);
  // A copy on purpose. A reference would follow the live field, and the comparison after
  // applyProfile would hold even if the path had been replaced.
  const std::string made = simulatedHardware<DiskHardware>().documentsPath;
  ASSERT_FALSE(made.empty());

  // The profile names motion, battery and storage, the services whose records are checked.
  // Replacing one of those objects whole would deliver the settings but lose its record, which the
  // checks below would show.
  applyProfile(parseProfile(R"({"motion": {"gyroscope": {"behaviour": "silent"}},
                                "battery": {"state": "full"}, "storage": {"diskFull": true}})",
                            "p.json"));
  // Exactly one entry: applying must neither clear the list nor start the sensor a second time.
  EXPECT_THAT(simulatedHardware<MotionHardware>().calls, ElementsAre("start gyroscope"));
  EXPECT_THAT(simulatedHardware<AltimeterHardware>().calls, ElementsAre("start"));
  // ElementsAre(true) means one recorded call, the one that switched monitoring on.
  EXPECT_THAT(simulatedHardware<UIDeviceHardware>().monitoringCalls, ElementsAre(true));
  EXPECT_EQ(simulatedHardware<DiskHardware>().documentsPath, made);
  // ...and the profile's settings did arrive.
  EXPECT_EQ(UIDevice::currentDevice().batteryState(), UIDeviceBatteryState::Full);
  EXPECT_EQ(hardwareText("disk"), "documents folder, full");
  // Completes the gyroscope's pair: its earlier start is still recorded and its new behaviour is
  // in place.
  EXPECT_EQ(simulatedHardware<MotionHardware>().sensor(CMMotionStream::Gyro).behaviour,
            CMSensorBehaviour::Silent);
}

TEST_F(DeviceProfileTest, AProfileNamesOnlyWhatDiffersFromTheBuiltInOne) {
  // The profile is parsed but not applied, so all checks below read the returned value and not the
  // shared device.
  const DeviceProfile p = parseProfile(R"({
    "model": "iPhone8,4",
    "screen": { "safeAreaInsets": { "top": 20 }, "brightness": 0.25 },
    "permissions": {
      "camera": { "status": "denied" },
      "microphone": { "answer": "operator" },
      "location": { "servicesEnabled": false, "status": "authorizedWhenInUse" },
      "motion": { "answer": "deny" }
    }
  })",
                                       "p.json");
  EXPECT_EQ(p.device.machine, "iPhone8,4");
  // The screen section is present but names no width. Defaults are therefore filled in key by key
  // and not by whole section.
  EXPECT_EQ(p.device.screenWidth, 390);
  EXPECT_EQ(p.device.safeAreaInsets.top, 20);
  // The same one level deeper: naming the top inset as 20 leaves the bottom one at the built-in
  // 34.
  EXPECT_EQ(p.device.safeAreaInsets.bottom, 34);
  EXPECT_EQ(p.hardware.get<ScreenHardware>().brightness, 0.25);
  EXPECT_EQ(p.hardware.get<CaptureHardware>().cameraStatus, AVAuthorizationStatus::Denied);
  // Status and answer are separate keys. Setting the camera to denied does not change the answer
  // kept for a request.
  EXPECT_EQ(p.hardware.get<CaptureHardware>().cameraAnswer, PermissionAnswer::Allow);
  EXPECT_EQ(p.hardware.get<AudioHardware>().recordAnswer, PermissionAnswer::Operator);
  EXPECT_FALSE(p.hardware.get<LocationHardware>().locationServicesEnabled);
  EXPECT_EQ(p.hardware.get<LocationHardware>().authorizationStatus,
            CLAuthorizationStatus::AuthorizedWhenInUse);
  EXPECT_EQ(p.hardware.get<SensorRecorderHardware>().answer, PermissionAnswer::Deny);
  // The audio section is not named at all, although the microphone permission, which lives in the
  // same AudioHardware, is. Setting the one must not disturb the other.
  EXPECT_EQ(p.hardware.get<AudioHardware>().outputVolume, 0.5f);
}

TEST_F(DeviceProfileTest, TheDevicesPositionIsAFixOrNone) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // The second row uses the ends of both ranges, -90 and 180, which are still accepted. It also
  // shows that a fix is kept while location services are off.
  const Case cases[] = {
      {R"({"location": {"fix": {"latitude": 52.52, "longitude": 13.405}}})",
       "services on, notDetermined, fix 52.52 13.405"},
      {R"({"location": {"fix": {"latitude": -90, "longitude": 180}},
           "permissions": {"location": {"servicesEnabled": false}}})",
       "services off, notDetermined, fix -90 180"},
      {R"({"location": {"fix": null}})", "services on, notDetermined, no fix"},
      {R"({"location": {}})", "services on, notDetermined, no fix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No reset between rows: after the row with services off and a fix, the null row must read
    // "services on" and "no fix", so nothing of an earlier profile may remain.
    applyProfile(parseProfile(c.text, "p.json"));
    EXPECT_EQ(hardwareText("location"), c.expected);
  }
  // The shipped file must give the same text form as the profiles written out above.
  applyProfile(loadProfile(kDevices + "location-off.json"));
  EXPECT_EQ(hardwareText("location"), "services off, notDetermined, no fix");
}

TEST_F(DeviceProfileTest, ABadProfileGetsOneMessageNamingTheFileAndTheKey) {
  struct Case {
    const char* text;
    const char* message;
  };
  // A message is the file's name, the key's path from the top in dots, what the key takes, and the
  // refused value as compact JSON: [1, 2] comes back as [1,2] and texts keep their quotes. The top
  // level has no path and is called "the profile". A fix with one coordinate is refused as a pair,
  // under 'location.fix', and not as a missing key.
  const Case cases[] = {
      {R"({"modle": "iPhone8,4"})", "p.json: unknown key 'modle'"},
      {R"({"permissions": {"camera": {"staus": "denied"}}})",
       "p.json: unknown key 'permissions.camera.staus'"},
      {R"({"screen": {"safeAreaInsets": {"top": 20, "botom": 0}}})",
       "p.json: unknown key 'screen.safeAreaInsets.botom'"},
      {R"({"permissions": {"bluetooth": {}}})", "p.json: unknown key 'permissions.bluetooth'"},
      {R"({"bluetooth": {"authorization": "allowed"}})",
       "p.json: 'bluetooth.authorization' must be one of \"allowedAlways\", \"denied\", "
       "\"restricted\", not \"allowed\""},
      {R"({"bluetooth": {"peripherals": "Tag"}})",
       "p.json: 'bluetooth.peripherals' must be a list of texts in double quotes, not \"Tag\""},
      {R"({"screen": {"width": "wide"}})",
       "p.json: 'screen.width' must be a number from 1 to 10000, not \"wide\""},
      {R"({"screen": {"height": 0}})",
       "p.json: 'screen.height' must be a number from 1 to 10000, not 0"},
      {R"({"screen": {"brightness": 1.5}})",
       "p.json: 'screen.brightness' must be a number from 0 to 1, not 1.5"},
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
      {R"({"location": {"fix": {"latitude": 52.52}}})",
       "p.json: 'location.fix' needs both latitude and longitude, or null"},
      {R"({"location": {"fix": {"latitude": 91, "longitude": 0}}})",
       "p.json: 'location.fix.latitude' must be a number from -90 to 90, not 91"},
      {R"({"location": {"fix": {"latitude": 0, "longitude": 0, "altitude": 3}}})",
       "p.json: unknown key 'location.fix.altitude'"},
      {R"({"location": {"servicesEnabled": true}})",
       "p.json: unknown key 'location.servicesEnabled'"},
      {R"({"model": 14})", "p.json: 'model' must be a text in double quotes, not 14"},
      {R"({"model": ""})", "p.json: 'model' must not be empty"},
      {R"({"systemVersion": "seventeen"})",
       "p.json: 'systemVersion' must be a version such as \"17.5\", not \"seventeen\""},
      {R"({"screen": 390})", "p.json: 'screen' must be a JSON object, not 390"},
      {R"([1, 2])", "p.json: the profile must be a JSON object, not [1,2]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The whole message is compared, so a change to its wording, or to the order in which allowed
    // words are listed, has to be made in these rows too.
    EXPECT_EQ(errorOf(c.text), c.message);
  }
}

TEST_F(DeviceProfileTest, ABadHardwareValueIsNamedWithWhatTheKeyTakes) {
  struct Case {
    const char* text;
    const char* message;
  };
  // The limits are tried just past their ends: 86400001 ms is refused, while 86400000, one day, is
  // read in the table of accepted keys. An update interval starts at 1, where the other times may
  // be 0. 4e9 is a whole amount but is refused, because an exponent makes it a floating-point
  // number in JSON. Microphone keys depend on the data sources: "top" is unknown here, yet
  // accepted above where an input lists "Top".
  const Case cases[] = {
      {R"({"motion": {"barometer": {}}})", "p.json: unknown key 'motion.barometer'"},
      {R"({"cellular": {"carrier": {"name": 5}}})",
       "p.json: 'cellular.carrier.name' must be a text in double quotes or null, not 5"},
      {R"({"cellular": {"carrier": {"mcc": "310"}}})", "p.json: unknown key 'cellular.carrier.mcc'"},
      {R"({"wifi": {"network": {"ssid": "Cafe"}}})", "p.json: unknown key 'wifi.network.ssid'"},
      {R"({"wifi": {"network": "Cafe"}})", "p.json: 'wifi.network' must be a JSON object, not \"Cafe\""},
      {R"({"proximity": {"sensor": "yes"}})",
       "p.json: 'proximity.sensor' must be true or false, not \"yes\""},
      {R"({"motion": {"gyroscope": {"availabel": true}}})",
       "p.json: unknown key 'motion.gyroscope.availabel'"},
      {R"({"motion": {"gyroscope": {"behaviour": "broken"}}})",
       "p.json: 'motion.gyroscope.behaviour' must be one of \"working\", \"silent\", "
       "\"stopping\", not \"broken\""},
      {R"({"motion": {"magnetometer": {"available": "no"}}})",
       "p.json: 'motion.magnetometer.available' must be true or false, not \"no\""},
      {R"({"motion": {"accelerometer": {"firstSampleMs": -1}}})",
       "p.json: 'motion.accelerometer.firstSampleMs' must be a whole number from 0 to 86400000, "
       "not -1"},
      {R"({"motion": {"deviceMotion": {"stopsAfterMs": 2.5}}})",
       "p.json: 'motion.deviceMotion.stopsAfterMs' must be a whole number from 0 to 86400000, "
       "not 2.5"},
      {R"({"motion": {"deviceMotion": {"stopsAfterMs": 86400001}}})",
       "p.json: 'motion.deviceMotion.stopsAfterMs' must be a whole number from 0 to 86400000, "
       "not 86400001"},
      {R"({"motion": {"altimeter": {"updateIntervalMs": 0}}})",
       "p.json: 'motion.altimeter.updateIntervalMs' must be a whole number from 1 to 86400000, "
       "not 0"},
      {R"({"motion": {"altimeter": {"firstUpdateMs": "soon"}}})",
       "p.json: 'motion.altimeter.firstUpdateMs' must be a whole number from 0 to 86400000, "
       "not \"soon\""},
      {R"({"motion": {"altimeter": {"pressure": "high"}}})",
       "p.json: 'motion.altimeter.pressure' must be a number from 0 to 200, not \"high\""},
      {R"({"motion": {"altimeter": {"behaviour": "missing"}}})",
       "p.json: 'motion.altimeter.behaviour' must be one of \"working\", \"silent\", "
       "\"stopping\", not \"missing\""},
      {R"({"motion": {"altimeter": true}})",
       "p.json: 'motion.altimeter' must be a JSON object, not true"},
      {R"({"battery": {"state": "charged"}})",
       "p.json: 'battery.state' must be one of \"unknown\", \"unplugged\", \"charging\", "
       "\"full\", not \"charged\""},
      {R"({"battery": "full"})", "p.json: 'battery' must be a JSON object, not \"full\""},
      {R"({"battery": {"level": 101}})",
       "p.json: 'battery.level' must be a number from 0 to 100, not 101"},
      {R"({"thermal": {"state": "hot"}})",
       "p.json: 'thermal.state' must be one of \"nominal\", \"fair\", \"serious\", "
       "\"critical\", not \"hot\""},
      {R"({"memory": {"physicalBytes": 4e9}})",
       "p.json: 'memory.physicalBytes' must be a whole number from 0 to 1099511627776, not "
       "4000000000.0"},
      {R"({"memory": {"physicalBytes": "4 GB"}})",
       "p.json: 'memory.physicalBytes' must be a whole number from 0 to 1099511627776, not "
       "\"4 GB\""},
      {R"({"memory": {"physicalBytes": 1099511627777}})",
       "p.json: 'memory.physicalBytes' must be a whole number from 0 to 1099511627776, not "
       "1099511627777"},
      {R"({"cellular": {"radioAccessTechnology": "4G"}})",
       "p.json: 'cellular.radioAccessTechnology' must be one of \"GPRS\", \"Edge\", \"WCDMA\", "
       "\"HSDPA\", \"HSUPA\", \"CDMA1x\", \"CDMAEVDORev0\", \"CDMAEVDORevA\", \"CDMAEVDORevB\", "
       "\"eHRPD\", \"LTE\", \"NRNSA\", \"NR\", or null, not \"4G\""},
      {R"({"cellular": {"radioAccessTechnology": "CTRadioAccessTechnologyLTE"}})",
       "p.json: 'cellular.radioAccessTechnology' must be one of \"GPRS\", \"Edge\", \"WCDMA\", "
       "\"HSDPA\", \"HSUPA\", \"CDMA1x\", \"CDMAEVDORev0\", \"CDMAEVDORevA\", \"CDMAEVDORevB\", "
       "\"eHRPD\", \"LTE\", \"NRNSA\", \"NR\", or null, not \"CTRadioAccessTechnologyLTE\""},
      {R"({"cellular": {"radioAccessTechnology": false}})",
       "p.json: 'cellular.radioAccessTechnology' must be one of \"GPRS\", \"Edge\", \"WCDMA\", "
       "\"HSDPA\", \"HSUPA\", \"CDMA1x\", \"CDMAEVDORev0\", \"CDMAEVDORevA\", \"CDMAEVDORevB\", "
       "\"eHRPD\", \"LTE\", \"NRNSA\", \"NR\", or null, not false"},
      {R"({"storage": {"diskFull": 1}})",
       "p.json: 'storage.diskFull' must be true or false, not 1"},
      {R"({"storage": {"documentsPath": "/tmp"}})",
       "p.json: unknown key 'storage.documentsPath'"},
      {R"({"audio": {"outputs": ["Earpiece"]}})",
       "p.json: 'audio.outputs' holds \"Earpiece\"; the built-in outputs are \"Receiver\" and "
       "\"Speaker\""},
      {R"({"audio": {"inputs": {"name": "Mic"}}})",
       "p.json: 'audio.inputs' must be a list of objects, or null, not {\"name\":\"Mic\"}"},
      {R"({"audio": {"inputs": [{"dataSources": ["Front", 2]}]}})",
       "p.json: 'audio.inputs[0].dataSources' must be a list of texts in double quotes, not "
       "[\"Front\",2]"},
      {R"({"audio": {"microphones": {"top": "dead"}}})",
       "p.json: unknown key 'audio.microphones.top'"},
      {R"({"audio": {"microphones": {"bottom": "broken"}}})",
       "p.json: 'audio.microphones.bottom' must be one of \"working\", \"dead\", \"missing\", "
       "not \"broken\""},
      {R"({"audio": {"failures": {"recorder": "yes"}}})",
       "p.json: 'audio.failures.recorder' must be true or false, not \"yes\""},
      {R"({"cameras": {"devices": {"type": "wideAngle"}}})",
       "p.json: 'cameras.devices' must be a list of objects in [ ], not {\"type\":\"wideAngle\"}"},
      {R"({"cameras": {"devices": ["front"]}})",
       "p.json: 'cameras.devices[0]' must be a JSON object, not \"front\""},
      {R"({"cameras": {"devices": [{"type": "macro"}]}})",
       "p.json: 'cameras.devices[0].type' must be one of \"wideAngle\", \"telephoto\", "
       "\"ultraWide\", not \"macro\""},
      {R"({"cameras": {"devices": [{"position": "side"}]}})",
       "p.json: 'cameras.devices[0].position' must be one of \"front\", \"back\", not \"side\""},
      {R"({"cameras": {"devices": [{"inputFault": 3}]}})",
       "p.json: 'cameras.devices[0].inputFault' must be a text in double quotes or null, not 3"},
      {R"({"cameras": {"devices": [{"lens": "wide"}]}})", "p.json: unknown key 'cameras.devices[0].lens'"},
      {R"({"cameras": {"capture": "blurred"}})",
       "p.json: 'cameras.capture' must be one of \"ok\", \"empty\", \"error\", not \"blurred\""},
      {R"({"cameras": {"captureLatencyMs": 20000}})",
       "p.json: 'cameras.captureLatencyMs' must be a whole number from 0 to 10000, not 20000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Nothing is applied, so the rows cannot influence each other through the device and need no
    // reset.
    EXPECT_EQ(errorOf(c.text), c.message);
  }
}

TEST_F(DeviceProfileTest, ASyntaxErrorNamesTheFileLineAndColumn) {
  EXPECT_EQ(errorOf("{\n  \"model\": \"iPhone8,4\"\n  \"screen\": {}\n}", "se.json"),
            "se.json:3:10: syntax error while parsing object - unexpected string literal; "
            "expected '}'");
  // rfind with position 0 can match at the very start alone, so this tests a prefix. The text
  // after it is left open and is printed if the check fails. Even an empty file gets a line and
  // column, 1:1.
  EXPECT_EQ(errorOf("", "empty.json").rfind("empty.json:1:1: ", 0), 0u)
      << errorOf("", "empty.json");
}

// Hostile profiles: each ends in one short message, not in an abort or a stack overflow.
TEST_F(DeviceProfileTest, AnyBadProfileEndsInOneShortMessage) {
  // Made of digits so that the same 100,000 characters can stand in for a number, a version, a key
  // or a text.
  const std::string longText(100'000, '7');
  // The brackets balance, so the text is correct JSON and its depth is the one thing to refuse. A
  // reader that called itself once per level without a limit would go 50,000 calls deep.
  const std::string deep = std::string(50'000, '[') + std::string(50'000, ']');
  struct Case {
    // Used for the trace in place of the text, which can be 100,000 characters long.
    std::string label;
    std::string text;
    // Just the beginning is fixed, because the messages quote a shortened piece of the value and
    // where it is cut does not matter here.
    std::string starts;
  };
  // 1e999 is past the largest double, about 1.8e308. The version ending in .1.2.3 has digits and
  // dots alone but four numbers, one more than allowed. In the text that is cut off the line is
  // fixed and the column left open.
  const Case cases[] = {
      {"a number past a double", R"({"audio": {"outputVolume": 1e999}})", "p.json: "},
      {"a long number past a double", "{\"audio\": {\"outputVolume\": " + longText + "e999}}",
       "p.json: "},
      {"a long version", "{\"systemVersion\": \"" + longText + "x\"}",
       "p.json: 'systemVersion' must be a version such as \"17.5\", not \"7777"},
      {"a long valid-looking version", "{\"systemVersion\": \"" + longText + ".1.2.3\"}",
       "p.json: 'systemVersion' must be"},
      {"a long text cut off", "{\"description\": \"" + longText, "p.json:1:"},
      {"a long unknown key", "{\"" + longText + "\": 1}", "p.json: unknown key '7777"},
      {"a long wrong value", "{\"model\": [\"" + longText + "\"]}",
       "p.json: 'model' must be a text in double quotes, not [\"7777"},
      {"a deeply nested value", "{\"model\": " + deep + "}", "p.json: values are nested"},
      {"a deeply nested top level", deep, "p.json: values are nested"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string message = errorOf(c.text);
    // The message itself is cut to 300 characters when printed, so that a failure of the length
    // check does not flood the output.
    EXPECT_EQ(message.rfind(c.starts, 0), 0u) << message.substr(0, 300);
    // The values are up to 100,000 characters long, so this holds only if the message shortens
    // what it quotes.
    EXPECT_LT(message.size(), 300u);
    // One line, so that a value quoted from a profile cannot spread the message over several.
    EXPECT_EQ(message.find('\n'), std::string::npos);
  }
  // A version is one to three whole numbers.
  for (const char* good : {"17", "17.5", "17.5.1", "0.0.0"}) {
    // "0.0.0" is among them: the form is checked, not whether such a system exists.
    EXPECT_EQ(errorOf(std::string("{\"systemVersion\": \"") + good + "\"}"), "(no error)") << good;
  }
  for (const char* bad : {"", ".", "17.", ".5", "17..5", "1.2.3.4", "17.5a", "-1"}) {
    // Only the refusal counts here, not its wording, since the empty text and a malformed one need
    // not get the same message.
    EXPECT_NE(errorOf(std::string("{\"systemVersion\": \"") + bad + "\"}"), "(no error)") << bad;
  }
}

// Every list a profile holds has a bound far past any device: a list at its bound is read, one
// entry more is refused with the key's path.
TEST_F(DeviceProfileTest, EachListIsReadUpToItsBoundAndRefusedPastIt) {
  // Builds a JSON list of equal entries: three times "Beacon" gives ["Beacon", "Beacon",
  // "Beacon"], and a count of 0 gives []. The entries must be valid on their own, or a profile
  // would be refused for an entry and not for the length.
  const auto repeated = [](const std::string& entry, std::size_t count) {
    std::string list = "[";
    // The parentheses are needed: + binds tighter than ?:, so without them the first entry would
    // be left out.
    for (std::size_t i = 0; i < count; ++i) list += (i == 0 ? "" : ", ") + entry;
    return list + "]";
  };
  struct Case {
    // The path as the message spells it, and also the label in the trace.
    std::string path;
    // The longest list still accepted. The rows take it from the shared constants, so a changed
    // bound is followed here without an edit.
    std::size_t most;
    // Builds the profile's text for a given number of entries, which lets one row serve both the
    // bound and one past it.
    std::function<std::string(std::size_t)> profile;
    // Reads the length of the list from the parsed profile, so entries that were dropped or merged
    // would be noticed.
    std::function<std::size_t(const DeviceProfile&)> count;
  };
  // The return type is written out because a lambda without one would return by value and copy the
  // whole AudioHardware on each call.
  const auto audio = [](const DeviceProfile& p) -> const AudioHardware& {
    return p.hardware.get<AudioHardware>();
  };
  // The lambdas that capture by reference use repeated and audio, which are declared before this
  // table and so outlive it.
  const Case cases[] = {
      {"audio.inputs", kMostAudioInputs,
       [&](std::size_t n) {
         return R"({"audio": {"inputs": )" + repeated(R"({"name": "Mic"})", n) + "}}";
       },
       [&](const DeviceProfile& p) { return audio(p).inputs->size(); }},
      {"audio.inputs[0].dataSources", kMostDataSources,
       [&](std::size_t n) {
         // One input holds all the sources, so the bound on inputs is not touched and the message
         // has to name the index, inputs[0].
         return R"({"audio": {"inputs": [{"name": "Mic", "dataSources": )" +
                repeated(R"("Bottom")", n) + "}]}}";
       },
       [&](const DeviceProfile& p) { return audio(p).inputs->front().dataSources->size(); }},
      {"audio.outputs", kMostAudioOutputs,
       [&](std::size_t n) {
         // The entry has to be a built-in output, since another name is refused with a different
         // message. Repeating it is allowed.
         return R"({"audio": {"outputs": )" + repeated(R"("Speaker")", n) + "}}";
       },
       [&](const DeviceProfile& p) { return audio(p).outputs.size(); }},
      {"cameras.devices", kMostCameras,
       [&](std::size_t n) {
         return R"({"cameras": {"devices": )" +
                repeated(R"({"type": "wideAngle", "position": "back"})", n) + "}}";
       },
       [](const DeviceProfile& p) { return p.hardware.get<CaptureHardware>().cameras.size(); }},
      {"bluetooth.peripherals", kMostPeripherals,
       [&](std::size_t n) {
         return R"({"bluetooth": {"peripherals": )" + repeated(R"("Beacon")", n) + "}}";
       },
       [](const DeviceProfile& p) {
         return p.hardware.get<BluetoothHardware>().peripherals.size();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // At the bound the profile is read and all entries are there. The entries are equal, so this
    // also shows that duplicates are kept.
    EXPECT_EQ(c.count(parseProfile(c.profile(c.most), "p.json")), c.most);
    // One entry more is refused, and the message gives both numbers: for a bound of 8 it would say
    // that the list holds 9 entries and may hold at most 8.
    EXPECT_EQ(errorOf(c.profile(c.most + 1)),
              "p.json: '" + c.path + "' holds " + std::to_string(c.most + 1) +
                  " entries; it may hold at most " + std::to_string(c.most));
  }
}

TEST_F(DeviceProfileTest, AMissingFileIsNamed) {
  try {
    loadProfile("/no/such/phone.json");
    // Reached only if loadProfile returns. Without it a missing file that was quietly accepted
    // would let the test pass.
    FAIL() << "no error";
  } catch (const SimError& e) {
    // what() gives a C string, so STREQ is needed to compare the characters and not the pointers.
    // The message starts with the path as it was passed in, and the part in parentheses is the
    // system's text for a file that does not exist.
    EXPECT_STREQ(e.what(),
                 "/no/such/phone.json: cannot open the device profile (No such file or directory)");
  }
}

}  // namespace
}  // namespace dvz::simtest
