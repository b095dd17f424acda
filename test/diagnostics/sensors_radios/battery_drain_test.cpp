// The Battery Drain screen run through the runner on the virtual clock: the checks before the
// start, the Skip, the whole 599 s run under load with its countdown and verdict, and the two
// interruptions. Its records go to the shared runner; whatever follows it in the list never runs.
#include <gmock/gmock.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/manual_test_registry.h"
#include "core/run_state.h"
#include "core/test_list.h"
#include "diagnostics/sensors_radios/battery_drain_vc.h"
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/dispatch/background_queue.h"
#include "platform/foundation/console.h"
#include "platform/media/system_sound_hardware.h"
#include "platform/radios/wifi_hardware.h"
#include "platform/scene/scene_view.h"
#include "platform/ui/driver.h"
#include "platform/ui/screen.h"

namespace dvz::apptest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The list puts a WiFi test between Battery Drain and the grading page. The tests expect grading
// straight after Battery Drain, with neither a message nor a record from the WiFi token.
const char* const kList = "M_Battery Drain#M_WiFi#G_Overall Grading#";
const std::string kRunning = "*%Hello#Battery Drain#Running#%*";
// The host message carries the verdict in lower case, while the record kept by the runner says
// "Pass", "Fail" or "Skip". Both are compared as exact strings, so the difference in case matters.
const std::string kPass = "*%Hello#Battery Drain#pass#%*";
const std::string kFail = "*%Hello#Battery Drain#fail#%*";
const std::string kSkip = "*%Hello#Battery Drain#skip#%*";
// Far longer than the worker ever needs; it bounds a hung worker, it measures nothing.
constexpr std::chrono::milliseconds kHung{10'000};

UIDeviceHardware& battery() { return simulatedHardware<UIDeviceHardware>(); }

class BatteryDrainTest : public SensorsRadiosTest {
 protected:
  // The body of this destructor runs before drain and the base fixture are destroyed, so the queue
  // is shut down while the objects a load might still use exist.
  ~BatteryDrainTest() override { BackgroundQueue::global().shutDown(); }

  // The list goes to the station's runner, "Manual Tests" is tapped and the screen comes up.
  bool startDrain(const char* list = kList) {
    // On failure drain stays null. ADD_FAILURE does not end a test, so callers wrap this in
    // ASSERT_TRUE to stop before they dereference drain.
    if (!startManual(list)) return false;
    advance(400);
    drain = std::dynamic_pointer_cast<BatteryDrainVC>(runner->presentedViewController());
    if (!drain) ADD_FAILURE() << "no Battery Drain screen; the screen:\n" << screen();
    return drain != nullptr;
  }
  // Start, and the two main-queue hops of the joined Wi-Fi answer.
  void start() {
    op("tap \"Start\"");
    // Advancing by 0 runs the tasks that are due without moving the clock. Times a test counts
    // after start() are therefore times since the run began: 598'000 ms later is one second before
    // the end.
    advance(0);
  }
  // These records add up over the whole test, whereas messages() hands over what has come since
  // its last call. That is why many tests call messages() once just to drop the "Running" message.
  const std::vector<std::string>& sharedRecords() const {
    return sharedViewController()->TestResult;
  }
  // Each tick of the countdown vibrates once, so this count stands for the number of ticks. It
  // covers everything played so far in the test, so a check for "no more ticks" compares it with
  // an earlier count.
  std::size_t vibrations() const {
    std::size_t n = 0;
    for (const auto& played : simulatedHardware<SystemSoundHardware>().played) {
      n += played.sound == kSystemSoundID_Vibrate ? 1 : 0;
    }
    return n;
  }
  // The controller holds the label weakly. A label that has been released gives "(gone)", which
  // fails a comparison with a readable text instead of crashing the test.
  std::string countdown() const {
    auto label = drain->timeLabel.lock();
    return label ? label->text() : "(gone)";
  }
  // The torch is read from the simulated camera itself, not from what the controller believes. The
  // index is fixed, so the order of the cameras in the simulated hardware matters here.
  bool torchOn() const {
    return simulatedHardware<CaptureHardware>().cameras[1].torchMode == AVCaptureTorchMode::On;
  }
  double brightness() const { return UIScreen::mainScreen().brightness(); }
  bool gradingShown() const { return shows("NEXT"); }
  // What a run leaves on: the load thread, the torch, the scene, the ticks.
  void expectLoadsOff() {
    EXPECT_TRUE(BackgroundQueue::global().waitUntilIdle(kHung)) << "the load thread stopped";
    EXPECT_FALSE(torchOn());
    EXPECT_EQ(drain->flashDevice, nullptr);
    EXPECT_EQ(drain->sceneView, nullptr);
    EXPECT_EQ(MainQueue::main().pendingPerformRequests(drain.get(), "vibrateDevice"), 0u);
    EXPECT_DOUBLE_EQ(brightness(), 0.5) << "the brightness from before the run";
  }

  // Shared ownership keeps the controller alive after its screen has gone, so tests can still read
  // its fields once the grading page is up.
  std::shared_ptr<BatteryDrainVC> drain;
};

// The values sit on both sides of each carry and each padding zero: 599 is 9 minutes and 59
// seconds, 600 rolls over to 10 minutes, and 10 and 9 check the seconds with and without a leading
// zero.
TEST(BatteryDrainCountdownText, ReadsHoursMinutesAndSecondsWithTheirZeros) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {600, "00:10:00"}, {599, "00:09:59"}, {61, "00:01:01"}, {60, "00:01:00"},
      {10, "00:00:10"},  {9, "00:00:09"},   {1, "00:00:01"},  {0, "00:00:00"},
  };
  for (const auto& [time, text] : cases) {
    SCOPED_TRACE(time);
    EXPECT_EQ(batteryDrainCountdownText(time), text);
  }
}

// One round's result: 0, plus 10, times 10, plus itself, times itself, to the 10th power.
constexpr double kRoundResult = 1.048576e46;

// Whether `done` holds before `kHung` of real time has passed; for what the load thread does.
bool becomes(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + kHung;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// The sum so far, and that it is the sum of that many round results.
void expectTallyOfItsRounds(const ProcessorLoadTally& tally) {
  const auto rounds = tally.rounds.load();
  ASSERT_GT(rounds, 0u);
  EXPECT_NEAR(tally.total.load() / static_cast<double>(rounds), kRoundResult, kRoundResult * 1e-9);
}

// The load on the background queue as the run starts it, from a countdown of `start`.
class ProcessorLoadTest : public ::testing::Test {
 protected:
  ~ProcessorLoadTest() override { BackgroundQueue::global().shutDown(); }
  void run(std::int64_t start) {
    time->store(start);
    item = makeProcessorLoadItem(time, tally);
    dispatchBackgroundAsync(item);
  }
  const std::shared_ptr<BatteryDrainCountdown> time = std::make_shared<BatteryDrainCountdown>(0);
  const std::shared_ptr<ProcessorLoadTally> tally = std::make_shared<ProcessorLoadTally>();
  DispatchWorkItemPtr item;
};

TEST_F(ProcessorLoadTest, ARoundIsDoneBeforeTheCountdownIsLookedAt) {
  run(1);
  EXPECT_TRUE(BackgroundQueue::global().waitUntilIdle(kHung)) << "the countdown's end stops it";
  EXPECT_FALSE(item->isCancelled());
  EXPECT_EQ(tally->rounds.load(), 1u);
  EXPECT_DOUBLE_EQ(tally->total.load(), kRoundResult);
}

TEST_F(ProcessorLoadTest, ItsSumGrowsRoundByRoundUntilTheCountdownReadsOneOrItsItemIsCancelled) {
  struct Case {
    const char* label;
    bool byCountdown;  // else by cancelling the item
  };
  for (const Case& c : {Case{"the countdown reads 1", true}, Case{"the item is cancelled", false}}) {
    SCOPED_TRACE(c.label);
    tally->rounds = 0;
    tally->total = 0;
    run(599);
    ASSERT_TRUE(becomes([&] { return tally->rounds.load() > 0; }));
    const double early = tally->total.load();
    EXPECT_TRUE(becomes([&] { return tally->total.load() > early; })) << "each round adds to it";
    if (c.byCountdown) {
      time->store(1);
    } else {
      item->cancel();
    }
    EXPECT_TRUE(BackgroundQueue::global().waitUntilIdle(kHung)) << "the load stops";
    EXPECT_EQ(item->isCancelled(), !c.byCountdown);
    expectTallyOfItsRounds(*tally);
  }
}

TEST_F(BatteryDrainTest, TheCableAlertComesWithTheScreenStaysOnceAndGoesWithTheCable) {
  battery().batteryState = UIDeviceBatteryState::Charging;
  ASSERT_TRUE(startDrain());
  EXPECT_EQ(messages(), std::vector<std::string>{kRunning});
  EXPECT_EQ(alertTitle(), "Unplug Cable");
  EXPECT_EQ(alertMessage(), "Kindly unplug the charging cable from device to start test.");
  EXPECT_TRUE(frontAlert()->actions().empty());
  EXPECT_FALSE(drain->startButton.lock()->enabled);
  const auto alert = frontAlert();

  op("battery full");
  EXPECT_EQ(frontAlert(), alert) << "charging to full keeps the one alert";
  op("battery unplugged");
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_EQ(drain->cableAlert, nullptr);
  EXPECT_TRUE(drain->startButton.lock()->enabled);

  // Plugged in again before Start: the alert again; Start while it is up changes nothing.
  op("battery charging");
  EXPECT_EQ(alertTitle(), "Unplug Cable");
  const auto again = frontAlert();
  EXPECT_FALSE(drain->startButton.lock()->enabled);
  op("touch \"Start\"");
  advance(1000);
  EXPECT_EQ(frontAlert(), again) << "the one alert, still up";
  EXPECT_FALSE(drain->bRunningBatteryDrain);
  EXPECT_TRUE(messages().empty());
}

// Where Start goes with the battery as it is.
struct StartCase {
  const char* label;
  UIDeviceBatteryState state;
  // No value stands for a level that cannot be read.
  std::optional<double> percent;
  bool joined;
  const char* alert;  // the alert Start brings, or "" when the run begins
};

class BatteryDrainStartTest : public BatteryDrainTest,
                              public ::testing::WithParamInterface<StartCase> {};

// A refused Start leaves an alert, no run and no load thread. An accepted one shows no alert and
// has already made its first tick, so the countdown reads 599 s, not 600.
TEST_P(BatteryDrainStartTest, StartChecksTheChargeThenTheWiFi) {
  const StartCase& c = GetParam();
  battery().batteryState = c.state;
  battery().batteryPercent = c.percent;
  if (!c.joined) simulatedHardware<WiFiHardware>().network.reset();
  ASSERT_TRUE(startDrain());
  start();
  // This looks at the first character: for "" it is the terminating zero, so the branch for a run
  // that begins is taken.
  if (*c.alert) {
    EXPECT_EQ(alertTitle(), c.alert);
    EXPECT_FALSE(drain->bRunningBatteryDrain);
    EXPECT_EQ(BackgroundQueue::global().started(), 0u);
  } else {
    EXPECT_EQ(frontAlert(), nullptr);
    EXPECT_TRUE(drain->bRunningBatteryDrain);
    EXPECT_EQ(countdown(), "00:09:59");
  }
}

// The limit lies between 30, which is refused, and 31, which goes on to the Wi-Fi check. An
// unplugged battery with no readable level counts as low, but in the Unknown state the charge does
// not hold the run back, even at 20 %.
INSTANTIATE_TEST_SUITE_P(
    Batteries, BatteryDrainStartTest,
    ::testing::Values(
        StartCase{"AtThirtyPercent", UIDeviceBatteryState::Unplugged, 30, true, "Low Battery"},
        StartCase{"Unreadable", UIDeviceBatteryState::Unplugged, std::nullopt, true,
                  "Low Battery"},
        StartCase{"AtThirtyOneWithoutWiFi", UIDeviceBatteryState::Unplugged, 31, false,
                  "Wi-Fi not Connected"},
        StartCase{"AtThirtyOneWithWiFi", UIDeviceBatteryState::Unplugged, 31, true, ""},
        StartCase{"AnUnknownStateAtTwenty", UIDeviceBatteryState::Unknown, 20, true, ""}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

TEST_F(BatteryDrainTest, LowBatteryAndItsSkipReportOnceAndGoToGrading) {
  battery().batteryPercent = 30;
  ASSERT_TRUE(startDrain());
  messages();
  start();
  EXPECT_EQ(alertMessage(), "Battery Level is too low to run this test.");
  EXPECT_FALSE(UIDevice::currentDevice().isBatteryMonitoringEnabled());
  // The controller has let go of its own Skip button by now, so the "Skip" tapped below is the one
  // on the alert.
  EXPECT_EQ(drain->skipButton, nullptr);
  EXPECT_TRUE(messages().empty());

  op("tap \"Skip\"");
  advance(400);
  EXPECT_EQ(messages(), std::vector<std::string>{kSkip});
  EXPECT_EQ(sharedRecords(), std::vector<std::string>{"M_Battery Drain#Skip"});
  EXPECT_TRUE(gradingShown());
  // Battery, background and foreground events would each end or begin something on a live screen.
  // After the skip has been reported they must not produce a second message.
  op("battery charging\nbackground\nforeground");
  EXPECT_TRUE(messages().empty());
}

TEST_F(BatteryDrainTest, SkipBeforeTheRunReportsOnceAndTheTokensAfterItNeverRun) {
  ASSERT_TRUE(startDrain());
  EXPECT_TRUE(shows("Skip"));
  op("tap \"Skip\"");
  advance(400);
  EXPECT_EQ(messages(), (std::vector<std::string>{kRunning, kSkip}));
  EXPECT_EQ(sharedRecords(), std::vector<std::string>{"M_Battery Drain#Skip"});
  EXPECT_TRUE(gradingShown());
  EXPECT_EQ(drain->bgWorkItem, nullptr);
  EXPECT_EQ(drain->endWorkItem, nullptr);
  // 700 s is longer than the whole 599 s run, so a begin, a tick or an end still scheduled after
  // the skip would show up in the checks below.
  advance(700'000);
  EXPECT_EQ(BackgroundQueue::global().started(), 0u) << "the load never ran";
  EXPECT_EQ(vibrations(), 0u);
  EXPECT_TRUE(messages().empty()) << "the WiFi token after Battery Drain never runs";
}

// The missing network disables Start until the app comes back with Wi-Fi joined. That return only
// enables the button, unlike the return in BecomingActiveBeginsOnlyWhereStartWould, where no Wi-Fi
// alert came first and the run begins by itself.
TEST_F(BatteryDrainTest, WithoutWiFiTheSettingsRoundTripEnablesStartAndOnlyStartBegins) {
  simulatedHardware<WiFiHardware>().network.reset();
  ASSERT_TRUE(startDrain());
  start();
  EXPECT_EQ(alertTitle(), "Wi-Fi not Connected");
  EXPECT_EQ(alertMessage(), "Kindly Connect to any Wi-Fi network to begin the test.");
  EXPECT_FALSE(drain->startButton.lock()->enabled);

  op("tap \"Open Settings\"");
  EXPECT_TRUE(shows("Settings page App-prefs:WIFI"));
  op("wifi join \"Bench\" \"aa:bb:cc:dd:ee:ff\"\nforeground");
  advance(0);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_TRUE(drain->startButton.lock()->enabled);
  EXPECT_FALSE(drain->bRunningBatteryDrain) << "the run waits for Start";
  // Five more seconds show that the begin was not merely delayed.
  advance(5000);
  EXPECT_FALSE(drain->bRunningBatteryDrain);

  start();
  EXPECT_TRUE(drain->bRunningBatteryDrain);
}

TEST_F(BatteryDrainTest, AWholeRunUnderLoadThenTheVerdictAndNothingAfterIt) {
  ASSERT_TRUE(startDrain());
  messages();
  EXPECT_THAT(screen(), HasSubstr("battery: 80%, unplugged, thermal nominal"));
  ASSERT_TRUE(tapButtonWithTitle("Start"));
  EXPECT_FALSE(drain->bRunningBatteryDrain) << "the Wi-Fi answer comes in a later task";
  advance(0);

  // The loads are on: the first tick at once, the screen bright, the torch lit, the box spinning,
  // the load thread busy.
  EXPECT_TRUE(drain->bRunningBatteryDrain);
  EXPECT_EQ(countdown(), "00:09:59");
  EXPECT_EQ(vibrations(), 1u);
  EXPECT_DOUBLE_EQ(brightness(), 1.0);
  EXPECT_TRUE(torchOn());
  EXPECT_FALSE(shows("Start")) << screen();
  EXPECT_FALSE(shows("Skip"));
  ASSERT_NE(drain->sceneView, nullptr);
  EXPECT_TRUE(BackgroundQueue::global().waitUntilStarted(1, kHung)) << "the load thread runs";
  EXPECT_TRUE(becomes([&] { return drain->loadTally->rounds.load() > 1; })) << "and computes";
  EXPECT_THAT(screen(), HasSubstr("torch on, processor load running"));
  EXPECT_THAT(screen(), HasSubstr("00:09:59"));

  advance(1000);
  EXPECT_EQ(countdown(), "00:09:58");
  advance(59'000);
  EXPECT_EQ(countdown(), "00:08:59");
  EXPECT_GT(drain->sceneView->framesShown(), 3000u) << "the box is shown frame by frame";
  auto box = drain->sceneView->scene()->rootNode()->childNodes.at(1);
  EXPECT_NE(box->presentationRotation().w, 0.0f);
  advance(538'000);
  EXPECT_EQ(countdown(), "00:00:01");
  EXPECT_EQ(vibrations(), 599u);
  EXPECT_EQ(messages(), std::vector<std::string>{}) << "598 s after the begin: no verdict yet";
  // The countdown at 1 stops the load a second before the end, without its item cancelled.
  EXPECT_TRUE(BackgroundQueue::global().waitUntilIdle(kHung)) << "the load stopped by itself";
  EXPECT_FALSE(drain->bgWorkItem->isCancelled());
  EXPECT_EQ(BackgroundQueue::global().finished(), 1u);
  expectTallyOfItsRounds(*drain->loadTally);

  advance(1000);
  EXPECT_EQ(messages(), std::vector<std::string>{kPass}) << "80 % down to 73 % passes";
  EXPECT_EQ(sharedRecords(), std::vector<std::string>{"M_Battery Drain#Pass"});
  expectLoadsOff();
  EXPECT_EQ(BackgroundQueue::global().finished(), 1u);
  advance(400);
  EXPECT_TRUE(gradingShown());
  EXPECT_EQ(vibrations(), 599u);

  op("battery charging\nbattery unplugged\nbattery level 10\nbackground\nforeground");
  advance(700'000);
  EXPECT_TRUE(messages().empty()) << "no later event reports again, and WiFi never runs";
  EXPECT_EQ(sharedRecords().size(), 1u);
}

// A test before it whose ending starts the next token with the manual-test page still up (the
// reporters that continue without closing the page).
TEST_F(BatteryDrainTest, APageLeftUpByTheTestBeforeDoesNotKeepTheScreenAway) {
  ASSERT_TRUE(startUntilManualButton("M_NFC#M_Battery Drain#G_Overall Grading#"));
  bool upAtTheEnd = false;
  registerManualTestStart("NFC", [this, &upAtTheEnd](ViewController& r) {
    r.presentViewController(r.ManualViewController, false);
    r.afterInAttempt(seconds(1), [this, &upAtTheEnd](ViewController& later) {
      upAtTheEnd = pageShown();
      later.reportManualResultAndContinue(hostMessage("NFC", "Pass"), "M_NFC#Pass");
    });
  });
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  advance(1400);
  EXPECT_TRUE(upAtTheEnd) << "the stand-in ends with its page up";
  EXPECT_NE(std::dynamic_pointer_cast<BatteryDrainVC>(runner->presentedViewController()), nullptr)
      << screen();
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#NFC#Running#%*", "*%Hello#NFC#Pass#%*",
                                                  kRunning}));
  EXPECT_EQ(sharedRecords(), std::vector<std::string>{"M_NFC#Pass"});
}

// Both taps land before a Wi-Fi answer has been handled, so two answers arrive at a screen that
// has not started yet. Only the first may begin a run.
TEST_F(BatteryDrainTest, StartTappedTwiceBeforeTheAnswersComeBeginsOneRun) {
  ASSERT_TRUE(startDrain());
  messages();
  ASSERT_TRUE(tapButtonWithTitle("Start"));
  ASSERT_TRUE(tapButtonWithTitle("Start"));
  advance(0);
  EXPECT_EQ(vibrations(), 1u);
  EXPECT_EQ(countdown(), "00:09:59");
  // After 10 s one ticker has reached 599 - 10 = 589 s, or 00:09:49. Two tickers would have taken
  // off about twice as much.
  advance(10'000);
  EXPECT_EQ(countdown(), "00:09:49") << "one tick a second, not two";
  advance(589'000);
  EXPECT_EQ(messages(), std::vector<std::string>{kPass});
  EXPECT_EQ(sharedRecords(), std::vector<std::string>{"M_Battery Drain#Pass"});
  EXPECT_TRUE(BackgroundQueue::global().waitUntilIdle(kHung));
  EXPECT_EQ(BackgroundQueue::global().started(), 1u) << "one load";
}

// The verdict from the battery's levels before and after, in 32-bit floats.
struct VerdictCase {
  const char* label;
  UIDeviceBatteryState state;
  std::optional<double> before;
  // The command is always run, so the cases that leave the level alone use "sleep 0".
  const char* atTheEnd;  // the operator's command just before the end
  bool pass;
};

class BatteryDrainVerdictTest : public BatteryDrainTest,
                                public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(BatteryDrainVerdictTest, TheDropInPercentagePointsMustStayBelowTen) {
  const VerdictCase& c = GetParam();
  battery().batteryState = c.state;
  battery().batteryPercent = c.before;
  // With both drain rates at zero the level stays where the case put it, and only the command
  // given a second before the end can change it.
  battery().drainPerMinute = 0;
  battery().drainPerMinuteUnderLoad = 0;
  ASSERT_TRUE(startDrain());
  messages();
  start();
  advance(598'000);
  op(c.atTheEnd);
  advance(1000);
  EXPECT_EQ(messages(), std::vector<std::string>{c.pass ? kPass : kFail});
  EXPECT_EQ(sharedRecords(),
            std::vector<std::string>{c.pass ? "M_Battery Drain#Pass" : "M_Battery Drain#Fail"});
}

// The cases without a readable level at the start use the Unknown state, since an unplugged
// battery with no reading would be stopped by the low battery alert and never reach a verdict. A
// level missing at either end fails the test, even if the other end is readable.
INSTANTIATE_TEST_SUITE_P(
    Levels, BatteryDrainVerdictTest,
    ::testing::Values(
        VerdictCase{"EightyToSeventyFive", UIDeviceBatteryState::Unplugged, 80,
                    "battery level 75", true},
        VerdictCase{"EightyToSixty", UIDeviceBatteryState::Unplugged, 80, "battery level 60",
                    false},
        // 0.8f - 0.7f is a little more than 0.1, 0.9f - 0.8f a little less.
        VerdictCase{"EightyToSeventyIsJustAboveTen", UIDeviceBatteryState::Unplugged, 80,
                    "battery level 70", false},
        VerdictCase{"NinetyToEightyIsJustBelowTen", UIDeviceBatteryState::Unplugged, 90,
                    "battery level 80", true},
        VerdictCase{"Unchanged", UIDeviceBatteryState::Unplugged, 80, "sleep 0", true},
        VerdictCase{"UnreadableAtTheEnd", UIDeviceBatteryState::Unplugged, 80,
                    "battery level unknown", false},
        VerdictCase{"UnreadableAtTheStart", UIDeviceBatteryState::Unknown, std::nullopt,
                    "battery level 80", false},
        VerdictCase{"UnreadableThroughout", UIDeviceBatteryState::Unknown, std::nullopt,
                    "sleep 0", false}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// The discharge is counted from the level when the screen came up, not from Start: the run begins
// at 79 %, yet 75 % shows 5.00%, which is 80 - 75.
TEST_F(BatteryDrainTest, TheDischargeSoFarShowsOnEveryLevelChange) {
  ASSERT_TRUE(startDrain());
  op("battery level 79");
  EXPECT_EQ(drain->dischargeLabel.lock()->text(), "1.00%");
  start();
  op("battery level 75");
  EXPECT_EQ(drain->dischargeLabel.lock()->text(), "5.00%");
  ASSERT_TRUE(drain->dischargeDiff);
  // The comparison is exact, so the expected value repeats the calculation in 32-bit floats.
  // Worked out in double it could differ in the last digits.
  EXPECT_EQ(*drain->dischargeDiff, (0.8f - 0.75f) * 100.0f);
}

// An interruption during the run: one fail with its alert, the loads off at once, grading after
// "OK", and nothing after that.
struct InterruptionCase {
  const char* label;
  const char* during;  // at 100 s into the run
  const char* back;    // what ends the interruption, if anything
  const char* message;
};

class BatteryDrainInterruptionTest : public BatteryDrainTest,
                                     public ::testing::WithParamInterface<InterruptionCase> {};

TEST_P(BatteryDrainInterruptionTest, OneFailWithItsAlertAndNothingAfter) {
  const InterruptionCase& c = GetParam();
  ASSERT_TRUE(startDrain());
  messages();
  start();
  // The load must be running before the interruption; otherwise the idle check below could pass
  // without a load ever having been stopped.
  ASSERT_TRUE(BackgroundQueue::global().waitUntilStarted(1, kHung));
  advance(100'000);
  const std::size_t ticks = vibrations();
  op(c.during);
  EXPECT_FALSE(torchOn()) << "the torch goes off at once";
  EXPECT_TRUE(BackgroundQueue::global().waitUntilIdle(kHung)) << "the load stops at once";
  // Only 499 s of the run were left, so 600 s also pass the moment at which the normal end would
  // have given a verdict.
  advance(600'000);
  EXPECT_EQ(vibrations(), ticks) << "no tick after the interruption";
  // A case with an empty text has nothing to undo.
  if (*c.back) op(c.back);

  EXPECT_EQ(messages(), std::vector<std::string>{kFail});
  EXPECT_EQ(sharedRecords(), std::vector<std::string>{"M_Battery Drain#Fail"});
  EXPECT_EQ(alertTitle(), "Test Failed");
  EXPECT_EQ(alertMessage(), c.message);
  expectLoadsOff();
  // The failure alert holds the runner back; grading comes only after it has been answered.
  op("tap \"OK\"");
  advance(400);
  EXPECT_TRUE(gradingShown());

  op("battery unplugged\nbattery charging\nbackground\nforeground");
  advance(700'000);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(sharedRecords().size(), 1u);
}

// Going to the background and plugging in the cable each fail the run with their own message. When
// the cable comes while the app is already in the background, there is still one fail and the
// alert names the cable.
INSTANTIATE_TEST_SUITE_P(
    Interruptions, BatteryDrainInterruptionTest,
    ::testing::Values(InterruptionCase{"TheBackground", "background", "foreground",
                                       "Test was interrupted by User [Background]."},
                      InterruptionCase{"TheChargingCable", "battery charging", "",
                                       "Test was interrupted by Charging (Plugged IN)."},
                      InterruptionCase{"TheCableWhileInTheBackground",
                                       "background\nbattery charging", "foreground",
                                       "Test was interrupted by Charging (Plugged IN)."}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// Becoming active on the screen before Start runs the Wi-Fi check, and with it the run, only
// where Start's own checks would let it.
struct ActiveCase {
  const char* label;
  double percent;
  bool begins;
};

class BatteryDrainActiveTest : public BatteryDrainTest,
                               public ::testing::WithParamInterface<ActiveCase> {};

// Start is never tapped here: the end of the interruption makes the app active, and that alone
// begins the run at 80 %. At 30 % and below nothing begins and, unlike after a tap on Start, no
// low battery alert comes up.
TEST_P(BatteryDrainActiveTest, BecomingActiveBeginsOnlyWhereStartWould) {
  const ActiveCase& c = GetParam();
  battery().batteryPercent = c.percent;
  ASSERT_TRUE(startDrain());
  op("interrupt 1500");
  advance(0);
  EXPECT_EQ(drain->bRunningBatteryDrain, c.begins);
  EXPECT_EQ(frontAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Charges, BatteryDrainActiveTest,
                         ::testing::Values(ActiveCase{"EnoughCharge", 80, true},
                                           ActiveCase{"LowBattery", 25, false},
                                           ActiveCase{"AtTheLimit", 30, false}),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

TEST_F(BatteryDrainTest, AThermalChangeIsOnlyLogged) {
  ASSERT_TRUE(startDrain());
  messages();
  op("thermal serious");
  advance(0);
  EXPECT_TRUE(Console::contains("Thermal state:- 2"));
  ASSERT_TRUE(drain->thermalState);
  // any_cast throws if the value was stored as another type, so this also checks that an int is
  // kept. 2 is the platform's number for the serious state.
  EXPECT_EQ(std::any_cast<int>(*drain->thermalState), 2);
  EXPECT_THAT(screen(), HasSubstr("thermal serious"));
  EXPECT_TRUE(messages().empty());
  EXPECT_FALSE(drain->bRunningBatteryDrain);
}

}  // namespace
}  // namespace dvz::apptest
