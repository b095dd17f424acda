// The whole built-in list on virtual time, in this process as the executable runs it: a station in
// a process of its own sends the list, the operator script of the device takes every manual test
// and the grading to their end; the station hears every verdict in order, the results hold every
// record, and once the application has ended nothing of the run is left going. The same run on
// every shipped device profile, each with the tests its hardware lacks or its faults fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/default_test_list.h"
#include "core/pt_manager.h"
#include "core/run_state.h"
#include "core/view_controller.h"
#include "platform/capture/capture_session.h"
#include "platform/dispatch/background_queue.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_routing.h"
#include "platform/radios/central_manager.h"
#include "sim/device_profile.h"
#include "sim/operator_command.h"
#include "support/app_fixture.h"
#include "support/platform_reset.h"
#include "support/whole_run.h"
#include "support/whole_run_devices.h"

namespace dvz {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// How a test ends: the word its message to the station carries and the one its record carries.
struct Outcome {
  const char* message;
  const char* record;
};
constexpr Outcome kPass{"pass", "Pass"};
constexpr Outcome kPassCapital{"Pass", "Pass"};  // the tests that report "Pass" to the station
constexpr Outcome kFail{"fail", "Fail"};
constexpr Outcome kNA{"NA", "NA"};
constexpr Outcome kSkip{"Skip", "Skip"};

enum Device {
  BuiltIn,
  IPad,
  IPhoneSE,
  IPhoneX,
  IPhoneXS,
  IPhone11Pro,
  FaultySensors,
  LocationOff,
  OperatorAnswers,
  kDevices
};

// One test of the list, in the list's order, and how it ends on each device.
struct ListedTest {
  char kind;  // 'A' automatic, 'M' manual
  const char* name;
  Outcome outcome[kDevices];
};

// Columns: the built-in phone, iPad, iPhone SE, iPhone X, iPhone XS, iPhone 11 Pro, the faulty
// sensors, location off and operator answers profiles.
const ListedTest kListedTests[] = {
    // The faulty phone: a stopping accelerometer, no barometer or gyroscope, a silent
    // magnetometer and a full disk.
    {'A', "Accelerometer Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kFail, kPass, kPass}},
    {'A', "Barometer Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kNA, kPass, kPass}},
    {'A', "Battery", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'A', "Gravity Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'A', "Gyroscope Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kNA, kPass, kPass}},
    {'A', "Internal Memory", {kPass, kPass, kPass, kPass, kPass, kPass, kFail, kPass, kPass}},
    {'A', "Magnetometer Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kFail, kPass, kPass}},
    {'A', "Orientation Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'A', "Processor", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'A', "RAM", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The tablet and the faulty phone have no SIM.
    {'A', "SIM Card", {kPass, kFail, kPass, kPass, kPass, kPass, kFail, kPass, kPass}},
    {'A', "USB", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Auto Rotation", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Bluetooth", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M',
     "Camera Autofocus",
     {kPassCapital, kPassCapital, kPassCapital, kPassCapital, kPassCapital,
      kPassCapital, kPassCapital, kPassCapital, kPassCapital}},
    {'M', "Camera Front", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Camera Front Video", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The X, the XS and the 11 Pro have a telephoto camera.
    {'M', "Camera Macro", {kNA, kNA, kNA, kPass, kPass, kPass, kNA, kNA, kNA}},
    {'M', "Camera Rear", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Camera Rear Video", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Camera Ultrawide", {kPass, kNA, kNA, kNA, kNA, kPass, kPass, kPass, kPass}},
    // Only the older systems still name the carrier; the tablet has none.
    {'M', "Carrier Signal", {kNA, kNA, kPass, kNA, kPass, kNA, kNA, kNA, kNA}},
    {'M', "Dead Pixel", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Earphone Socket", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The tablet has no receiver.
    {'M', "Earpiece", {kPass, kNA, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M',
     "Fingerprint Sensor",
     {kPassCapital, kPassCapital, kPassCapital, kPassCapital, kPassCapital,
      kPassCapital, kPassCapital, kPassCapital, kPassCapital}},
    // The tablet has no torch.
    {'M', "Flash Light", {kPass, kNA, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // 3D Touch: the X and the XS.
    {'M', "Force Touch", {kNA, kNA, kNA, kPassCapital, kPassCapital, kNA, kNA, kNA, kNA}},
    {'M', "GPS", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Headphone Earpiece", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Home and Lock Key", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "LCD Backlight", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Light Sensor", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The tablet places no calls; without a SIM the operator skips the call.
    {'M', "Live Call", {kPass, kNA, kPass, kPass, kPass, kPass, kSkip, kPass, kPass}},
    {'M', "Loud Speaker", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Microphone", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Microphone Headset", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Microphone Rear", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Microphone Secondary", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Multitouch", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The tablet has no switch.
    {'M', "Mute Switch", {kPass, kNA, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The tablet and the older phone have no reader.
    {'M',
     "NFC",
     {kPassCapital, kNA, kNA, kPassCapital, kPassCapital,
      kPassCapital, kPassCapital, kPassCapital, kPassCapital}},
    {'M',
     "Pinch Zoom",
     {kPassCapital, kPassCapital, kPassCapital, kPassCapital, kPassCapital,
      kPassCapital, kPassCapital, kPassCapital, kPassCapital}},
    // The tablet has none.
    {'M',
     "Proximity Sensor",
     {kPassCapital, kNA, kPassCapital, kPassCapital, kPassCapital,
      kPassCapital, kPassCapital, kPassCapital, kPassCapital}},
    {'M', "Screen Damage", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M', "Screen Touch", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    // The tablet has no motor.
    {'M', "Vibration", {kPass, kNA, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
    {'M',
     "Volume Keys",
     {kPassCapital, kPassCapital, kPassCapital, kPassCapital, kPassCapital,
      kPassCapital, kPassCapital, kPassCapital, kPassCapital}},
    {'M', "WiFi", {kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass, kPass}},
};

// The grading every script gives, in the order the station hears it and then in the records'.
const char* const kGradeMessages[] = {
    "*%Hello#Overall Grading#A#%*", "*%Hello#Charger#Yes#%*",    "*%Hello#Earphone#Yes#%*",
    "*%Hello#Original Packing#No#%*", "*%Hello#Back Cover#A#%*", "*%Hello#Body Grade#B#%*",
    "*%Hello#Display Grade#A+#%*"};
const char* const kGradeRecords[] = {"G_Charger#Yes",        "G_Earphone#Yes",
                                     "G_Original Packing#No", "G_Back Cover#A",
                                     "G_Body Grade#B",        "G_Display Grade#A+",
                                     "G_Overall Grading#A"};

std::string message(const std::string& name, const std::string& word) {
  return "*%Hello#" + name + "#" + word + "#%*";
}

// Everything the station hears on `device`, in order: the request for the list, each automatic
// verdict, each manual test's start and verdict, the grades and the end.
std::vector<std::string> expectedMessages(Device device) {
  std::vector<std::string> heard = {getAllTestsMessage};
  for (const ListedTest& test : kListedTests) {
    if (test.kind == 'M') heard.push_back(message(test.name, "Running"));
    heard.push_back(message(test.name, test.outcome[device].message));
  }
  heard.insert(heard.end(), std::begin(kGradeMessages), std::end(kGradeMessages));
  heard.push_back(message("AllTestDone", "pass"));
  return heard;
}

std::vector<std::string> expectedRecords(Device device) {
  std::vector<std::string> records;
  for (const ListedTest& test : kListedTests) {
    records.push_back(std::string(1, test.kind) + "_" + test.name + "#" +
                      test.outcome[device].record);
  }
  records.insert(records.end(), std::begin(kGradeRecords), std::end(kGradeRecords));
  return records;
}

struct WholeRunCase {
  Device device;
  ScriptedDevice on;
};

void PrintTo(const WholeRunCase& c, std::ostream* out) { *out << c.on.label; }

class WholeRunEndToEnd : public ::testing::TestWithParam<WholeRunCase> {};

TEST_P(WholeRunEndToEnd, EveryTestOfTheListEndsInOrderAndNothingIsLeftBehind) {
  const WholeRunCase& c = GetParam();
  const WholeRun run = runBuiltInListOn(c.on);
  ASSERT_EQ(run.status, 0) << run.console;
  ASSERT_TRUE(run.station) << "the station never ended\n" << run.console;
  EXPECT_EQ(run.station->failure, "");
  EXPECT_TRUE(run.station->deviceClosed);
  EXPECT_THAT(run.station->messages, ElementsAreArray(expectedMessages(c.device))) << run.console;
  EXPECT_THAT(run.records, ElementsAreArray(expectedRecords(c.device)));
  EXPECT_THAT(run.leftBehind, IsEmpty());
}

const WholeRunCase kCases[] = {
    {BuiltIn, kScriptedBuiltIn},
    {IPad, kScriptedIPad},
    {IPhoneSE, kScriptedIPhoneSE},
    {IPhoneX, {"iPhone X", "iphone-x", "whole-run-iphone-x"}},
    {IPhoneXS, {"iPhone XS", "iphone-xs", "whole-run-iphone-xs"}},
    {IPhone11Pro, {"iPhone 11 Pro", "iphone-11-pro", "whole-run-iphone-11-pro"}},
    {FaultySensors, {"faulty sensors", "faulty-sensors", "whole-run-faulty-sensors"}},
    {LocationOff, {"location off", "location-off", "whole-run-location-off"}},
    {OperatorAnswers, {"operator answers", "operator-answers", "whole-run-operator-answers"}},
};

// Each profile in resources/devices has its whole run above; default.json is the built-in phone.
TEST(WholeRunDevices, EveryShippedProfileHasAWholeRun) {
  std::set<std::string> shipped;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(DEVIZE_SOURCE_DIR) + "/resources/devices")) {
    if (entry.path().extension() == ".json") shipped.insert(entry.path().stem().string());
  }
  std::set<std::string> run;
  for (const WholeRunCase& c : kCases) run.insert(c.on.profile ? c.on.profile : "default");
  EXPECT_EQ(run, shipped);
}

INSTANTIATE_TEST_SUITE_P(Devices, WholeRunEndToEnd, ::testing::ValuesIn(kCases),
                         [](const auto& paramInfo) {
                           return apptest::caseName(paramInfo.param.on.label);
                         });

// The check itself: each kind of thing a run could leave behind is seen, and what a runner keeps
// for its whole life is not.
TEST(WhatIsLeftBehind, SeesEachKindOfThingARunLeavesGoing) {
  struct Case {
    const char* label;
    std::function<std::shared_ptr<void>(ViewController& runner)> plant;  // what it returns lives
    std::vector<std::string> seen;
  };
  const auto keep = [](auto thing) { return std::static_pointer_cast<void>(thing); };
  const Case cases[] = {
      {"nothing", [](ViewController&) { return nullptr; }, {}},
      {"a delayed step",
       [](ViewController&) {
         dispatchAfter(milliseconds(500), [] {});
         return nullptr;
       },
       {"1 main-queue task(s), the first due in 500 ms"}},
      {"a delayed selector of the runner",
       [](ViewController& runner) {
         MainQueue::main().performSelector(&runner, "LightSensor_timer_action", milliseconds(1000),
                                           [] {});
         return nullptr;
       },
       {"1 main-queue task(s), the first due in 1000 ms",
        "the shared runner: delayed selector LightSensor_timer_action"}},
      {"a test's notification observer",
       [](ViewController&) {
         NSNotificationCenter::defaultCenter().addObserver(
             sharedViewController(), AVAudioSessionRouteChangeNotification,
             [](const NSNotification&) {});
         return nullptr;
       },
       {"the shared runner: 1 notification observer(s) beyond the application-state ones"}},
      {"the runner's own application-state observer",
       [](ViewController&) {
         NSNotificationCenter::defaultCenter().addObserver(
             sharedViewController(), UIApplicationDidBecomeActiveNotification,
             [](const NSNotification&) {});
         return nullptr;
       },
       {}},
      {"an observer of the shared audio session",
       [](ViewController&) {
         AVAudioSession::sharedInstance()->addObserver(
             sharedViewController(), "outputVolume", NSKeyValueObservingOptionNew, nullptr,
             [](const std::string&, const void*, const NSKeyValueChange&, void*) {});
         return nullptr;
       },
       {"the shared runner: 1 observer(s) of the shared audio session"}},
      {"a Bluetooth scan",
       [](ViewController& runner) {
         runner.bluetoothManager =
             std::make_shared<CBCentralManager>(sharedViewController(), nullptr);
         MainQueue::main().runUntilIdle();  // the radio's first state
         runner.bluetoothManager->scanForPeripheralsWithServices(std::nullopt);
         return nullptr;
       },
       // The beacon in range is discovered a moment later.
       {"1 main-queue task(s), the first due in 100 ms",
        "the shared runner: Bluetooth scan under way"}},
      {"a capture session running",
       [keep](ViewController&) {
         auto session = std::make_shared<AVCaptureSession>();
         session->startRunning();
         return keep(session);
       },
       {"1 capture session(s) running"}},
      {"a capture session stopped, and one gone while it ran",
       [keep](ViewController&) {
         auto session = std::make_shared<AVCaptureSession>();
         session->startRunning();
         session->stopRunning();
         std::make_shared<AVCaptureSession>()->startRunning();
         return keep(session);
       },
       {}},
      {"a sound playing and a recording under way",
       [](ViewController&) {
         AudioHardware& audio = simulatedHardware<AudioHardware>();
         const TimePoint now = MainQueue::main().now();
         AudioPlayback playing;
         playing.file = "Audio test.mp3";
         playing.outputNames = "Speaker";
         playing.start = now;
         playing.end = now + milliseconds(1000);
         AudioPlayback played = playing;
         played.end = now;
         audio.playbacks = {played, playing};
         AudioRecording recording;
         recording.path = "/docs/Micrecording.m4a";
         recording.source = "Bottom";
         AudioRecording recorded = recording;
         recorded.end = now;
         audio.recordings = {recorded, recording};
         return nullptr;
       },
       {"playing Audio test.mp3 on Speaker", "recording Micrecording.m4a from Bottom"}},
      {"background work under way",
       [](ViewController&) {
         // Spins until cancelled, as the load does; the reset after the case cancels it.
         auto self = std::make_shared<std::weak_ptr<DispatchWorkItem>>();
         auto item = std::make_shared<DispatchWorkItem>([self] {
           for (;;) {
             const auto me = self->lock();
             if (!me || me->isCancelled()) return;
           }
         });
         *self = item;
         dispatchBackgroundAsync(item);
         BackgroundQueue::global().waitUntilStarted(1, std::chrono::milliseconds(10'000));
         return std::static_pointer_cast<void>(item);
       },
       {"background work under way"}},
      {"the background worker after its work",
       [](ViewController&) {
         dispatchBackgroundAsync(std::make_shared<DispatchWorkItem>([] {}));
         BackgroundQueue::global().waitUntilIdle(std::chrono::milliseconds(10'000));
         return nullptr;
       },
       {"the background worker thread is up, idle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MainQueue queue(std::make_unique<VirtualClock>());
    MainQueue::install(&queue);
    SimulatedDevice device;
    SimulatedDevice::install(&device);
    resetPlatformAndApplication();
    ViewController& runner = *sharedViewController();
    queue.runUntilIdle();  // what the runner's making posts
    {
      const std::shared_ptr<void> kept = c.plant(runner);
      EXPECT_EQ(whatIsLeftBehind(), c.seen);
    }
    resetPlatformAndApplication();
    SimulatedDevice::install(nullptr);
    MainQueue::install(nullptr);
  }
}

}  // namespace
}  // namespace dvz
