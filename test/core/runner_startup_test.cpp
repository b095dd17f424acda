/*
 * Launches the app on simulated hardware and follows its start-up in simulated time: the opening
 * screen, the progress bar, the permission prompts and the parse of the list a station has sent.
 * The end of the bar starts a chain that asks for motion, for location where the list calls for
 * it, then for camera and microphone, and parses the list after the last answer. Hardware, prompts
 * and console are shared state, so a test that launches several times resets everything before
 * each launch. The last test builds controllers without a launch and checks that they start
 * nothing.
 */
#include <gmock/gmock.h>
#include "core/view_controller.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app_delegate.h"
#include "core/settings.h"
#include "core/test_list.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/location/location_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "support/app_fixture.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using apptest::kProgressEndMs;
using apptest::promptKinds;

// The three sizes in one value, so that a single check compares them and a failure prints, for
// example, 2/2/1. The automatic and manual sizes include the end mark of each list.
struct ListSizes {
  std::size_t automatic, manual, grading;
  friend bool operator==(const ListSizes&, const ListSizes&) = default;
  friend std::ostream& operator<<(std::ostream& os, const ListSizes& s) {
    return os << s.automatic << "/" << s.manual << "/" << s.grading;
  }
};

ListSizes listSizes(const ViewController& runner) {
  return {runner.AutoMaticTest.size(), runner.ManualTest.size(), runner.GradingList.size()};
}

class RunnerStartupTest : public apptest::AppTest {
 protected:
  // A station that connects at once and sends `list` (the progress is then still running).
  std::unique_ptr<Station> stationWithList(const std::string& list) {
    auto station = connectStation();
    // Null lets the calling test assert and stop, since an ASSERT cannot be used in a function
    // that returns a value.
    if (!station) return nullptr;
    deliver(*station, list);
    return station;
  }

  // Returns once the app holds exactly this list. The ASSERTs need a void function, and a failure
  // leaves just this function, so the caller still goes on with its station.
  void deliver(Station& station, const std::string& list) {
    const std::vector<std::uint8_t> bytes(list.begin(), list.end());
    ASSERT_TRUE(station.sendFrame(testListFrameType, 0, bytes, Station::mainQueuePump()));
    // The wait ends on success or after 2000 ms, so the line below has to check which of the two
    // it was.
    queue_.runUntil([&] { return receivedTestList() == list; }, milliseconds(2000));
    ASSERT_EQ(receivedTestList(), list);
  }

  // Goes to a point counted from the start and not by a distance, so the time already spent on
  // connecting and delivering does not shift the checks. The point must not lie in the past.
  void advanceTo(std::int64_t ms) { advanceMs(ms - elapsedMs()); }
};

struct DeviceCase {
  const char* label;
  DeviceInfo device;
  // The rows follow from the screen size. For the 820 by 1180 screen the button sits at x = (820 -
  // 120) / 2 = 350 and y = 0.85 * 1180 = 1003, and the bar at y = 0.825 * 1180 = 973.5 with a
  // width of 820 - 80 = 740.
  CGRect title, manualButton, progressBar;
  double logoSide;
  double buttonFontSize;
};

TEST_F(RunnerStartupTest, OpeningScreenFollowsTheDevice) {
  const DeviceCase cases[] = {
      {"built-in iPhone 13",
       DeviceInfo{},
       {0, 47, 390, 50},
       {135, 717.4, 120, 45},
       {40, 696.3, 310, 3},
       160,
       16.5},
      {"iPad Air 4",
       DeviceInfo{"iPad13,1", "17.5", 820, 1180, {24, 0, 20, 0}, 20},
       {0, 24, 820, 50},
       {350, 1003, 120, 45},
       {40, 973.5, 740, 3},
       220,
       17},
      {"system 10 uses the top layout guide",
       DeviceInfo{"iPhone8,4", "10.3", 320, 568, {44, 0, 0, 0}, 20},
       {0, 20, 320, 50},
       {100, 482.8, 120, 45},
       {40, 468.6, 240, 3},
       160,
       16.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    apptest::resetEverything();
    // Has to come after the reset and before the launch, because the frames are checked right
    // after the launch, without any time passing.
    currentDeviceInfo() = c.device;
    launch();
    auto runner = rootRunner();
    ASSERT_TRUE(runner);
    // The top of the title is the inset of the device, and the info label hangs 65 below it: 47 +
    // 65 = 112 in the first row. In the last row the device carries both 44 and 20, and the title
    // at 20 shows which of them counts.
    const double inset = c.title.minY();

    EXPECT_EQ(runner->titlelabel->text(), "QuellMar Devezo Devizevivod");
    EXPECT_EQ(runner->titlelabel->frame, c.title);
    EXPECT_EQ(runner->titlelabelTest->frame, c.title);
    EXPECT_TRUE(runner->titlelabelTest->text().empty());
    EXPECT_EQ(runner->Infolabel->text(), "Starting QuellMar Devezo Devizevivod");
    EXPECT_EQ(runner->Infolabel->frame.minY(), inset + 65);
    EXPECT_EQ(runner->Infolabel->frame.minX(), 5);
    EXPECT_EQ(runner->Infolabel->frame.width(), c.device.screenWidth - 10);
    EXPECT_FALSE(runner->Infolabel->hidden);

    EXPECT_EQ(runner->LogoImageView->frame.size, (CGSize{c.logoSide, c.logoSide}));
    EXPECT_EQ(runner->LogoImageView->center(),
              (CGPoint{c.device.screenWidth / 2, c.device.screenHeight / 2}));
    ASSERT_TRUE(runner->LogoImageView->image);
    EXPECT_EQ(runner->LogoImageView->image->name(), "quellmarlog");

    EXPECT_EQ(runner->progressView->superview(), runner->view());
    EXPECT_EQ(runner->progressView->frame, c.progressBar);
    // The value from the set-up; no tick has run yet.
    EXPECT_FLOAT_EQ(runner->progressView->progress(), 0.1f);

    EXPECT_TRUE(runner->Manualbutton->hidden);
    EXPECT_EQ(runner->Manualbutton->superview(), runner->view());
    EXPECT_EQ(runner->Manualbutton->titleForState(UIControlStateNormal), "Manual Tests");
    EXPECT_EQ(runner->Manualbutton->frame, c.manualButton);
    EXPECT_EQ(runner->Manualbutton->titleLabel()->font,
              UIFont::boldSystemFontOfSize(c.buttonFontSize));
    // Exactly one action: a second registration would start the manual tests twice on one tap.
    EXPECT_THAT(runner->Manualbutton->actionSelectors(UIControlEventTouchUpInside),
                ElementsAre("buttonActionManualWithSender:"));
  }
}

TEST_F(RunnerStartupTest, LaunchActivatesListensSetsTheVolumeAndKeepsTheScreenOn) {
  // Starts away from the 0.5 that the launch sets, so that there is a change to notify.
  simulatedHardware<AudioHardware>().outputVolume = 0.8f;
  // No volume can be -1, so this value would show that the observer was never called.
  float observed = -1;
  // Serves just as an identity for the registration; its value is not used.
  auto observer = std::make_shared<int>(0);
  // Registered before the launch, because the volume is changed during it.
  AVAudioSession::sharedInstance()->addObserver(
      observer, "outputVolume", NSKeyValueObservingOptionNew, nullptr,
      [&](const std::string&, const void*, const NSKeyValueChange& change, void*) {
        // any_cast throws when the stored type is not exactly float, so a notification that
        // carries a double would fail here.
        observed = std::any_cast<float>(change.at(NSKeyValueChangeNewKey));
      });
  launch();
  auto runner = rootRunner();
  ASSERT_TRUE(runner);

  const auto& lines = Console::lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "applicationDidBecomeActive");
  // The delegate's line comes before the runner's own become-active handler.
  EXPECT_THAT(lines, ElementsAre("applicationDidBecomeActive", "AppDidBecomeActive in view controller"));
  EXPECT_EQ(sharedPTManager()->portNumber, appSettings().hostLinkPort);
  EXPECT_GT(port(), 0);

  // Set through the system's slider: the audio session reports and notifies the change.
  EXPECT_FLOAT_EQ(AVAudioSession::sharedInstance()->outputVolume(), 0.5f);
  EXPECT_FLOAT_EQ(observed, 0.5f);
  EXPECT_TRUE(UIApplication::sharedApplication().idleTimerDisabled);
  EXPECT_EQ(sharedPTManager()->delegate, runner);
  EXPECT_EQ(runner->ManualViewController->modalPresentationStyle,
            UIModalPresentationStyle::FullScreen);
  EXPECT_EQ(runner->GradingViewController->modalPresentationStyle,
            UIModalPresentationStyle::FullScreen);
  EXPECT_EQ(runner->ResultViewController->modalPresentationStyle,
            UIModalPresentationStyle::FullScreen);
  auto& center = NSNotificationCenter::defaultCenter();
  for (const auto* name :
       {&UIApplicationDidEnterBackgroundNotification, &UIApplicationWillEnterForegroundNotification,
        &UIApplicationWillResignActiveNotification, &UIApplicationDidBecomeActiveNotification}) {
    SCOPED_TRACE(*name);
    // One registration for each name, so that a handler runs once for each notification.
    EXPECT_EQ(center.observerCount(runner.get(), *name), 1u);
  }

  // The idle timer is switched off again whenever the runner is about to appear.
  UIApplication::sharedApplication().idleTimerDisabled = false;
  // Set by hand, so that the reset on the next appearance can be seen.
  runner->viewWillDisappear = true;
  auto page = std::make_shared<UIViewController>();
  // Full screen makes the runner disappear under the page, and the dismissal then makes it appear
  // again.
  page->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  runner->presentViewController(page, false);
  queue_.runUntilIdle();
  runner->dismissViewControllerAnimated(false);
  EXPECT_TRUE(UIApplication::sharedApplication().idleTimerDisabled);
  EXPECT_FALSE(runner->viewWillDisappear);
}

TEST_F(RunnerStartupTest, TheBarTicksFromTheFirstAppearanceAndEndsAtTheHundredthTick) {
  launch();
  auto runner = rootRunner();
  ASSERT_TRUE(runner);
  advanceTo(99);
  EXPECT_FALSE(runner->viewDidAppearFlag);
  EXPECT_FLOAT_EQ(runner->progressView->progress(), 0.1f);
  advanceTo(100);
  EXPECT_TRUE(runner->viewDidAppearFlag);
  // The first tick draws 0.01 over the 0.1 of the set-up.
  EXPECT_FLOAT_EQ(runner->progressView->progress(), 0.01f);
  EXPECT_FALSE(runner->progressView->lastChangeAnimated());
  advanceTo(kProgressEndMs - 1);
  // One millisecond before the end 99 ticks of 0.01 have been added up. The tolerance takes care
  // of the rounding, as 0.01 has no exact double.
  EXPECT_NEAR(runner->progressValue, 0.99, 1e-9);
  EXPECT_EQ(runner->progressView->superview(), runner->view());
  // One waiting request and no more: each tick asks for the next one, and a second chain of
  // requests would make the bar run at double speed.
  EXPECT_EQ(MainQueue::main().pendingPerformRequests(runner.get(), "updateProgress"), 1u);
  advanceTo(kProgressEndMs);
  EXPECT_GE(runner->progressValue, 1.0);
  EXPECT_TRUE(runner->progressView->hidden);
  EXPECT_EQ(runner->progressView->superview(), nullptr);
  // The last tick asks for no further one, so the bar cannot run on after it has been removed.
  EXPECT_EQ(MainQueue::main().pendingPerformRequests(runner.get(), "updateProgress"), 0u);
}

TEST_F(RunnerStartupTest, AListDeliveredDuringTheProgressRunsTheChainInsteadOfTheStartScreen) {
  // With this answer the prompt stays open until the test answers it, which holds the chain at its
  // last step.
  simulatedHardware<AudioHardware>().recordAnswer = PermissionAnswer::Operator;
  launch();
  auto station = stationWithList("A_USB#M_Camera Rear#G_Charger#");
  ASSERT_TRUE(station);
  auto runner = rootRunner();
  advanceTo(kProgressEndMs - 1);
  EXPECT_THAT(promptKinds(), IsEmpty());
  // Nothing of the chain may start early: one millisecond before the end there is neither a prompt
  // nor a recording.
  EXPECT_THAT(simulatedHardware<SensorRecorderHardware>().recordedDurations, IsEmpty());
  advanceTo(kProgressEndMs);
  EXPECT_EQ(rootRunner(), runner);
  EXPECT_FALSE(skipStartupProgress());
  // The recording has begun in the same step that ended the bar. The prompts are checked after the
  // queue has been drained.
  EXPECT_THAT(simulatedHardware<SensorRecorderHardware>().recordedDurations, ElementsAre(0.1));
  queue_.runUntilIdle();
  // The list has no GPS token, so the location prompt is missing between motion and camera.
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::Camera,
                                         PermissionKind::Microphone));
  // Nothing is parsed while the microphone prompt waits for the operator.
  advanceMs(60'000);
  EXPECT_TRUE(runner->ManualTest.empty());
  // A refusal releases the chain just as a grant does: the answer decides when the list is parsed,
  // not whether.
  ASSERT_TRUE(PermissionPrompts::answer(false));
  queue_.runUntilIdle();
  // USB and its mark, Camera Rear and its mark, and Charger without one give 2/2/1.
  EXPECT_EQ(listSizes(*runner), (ListSizes{2, 2, 1}));
  EXPECT_EQ(runner->applicationStatus, "TestListLoaded");
  EXPECT_EQ(rootRunner(), runner);
}

// A list and whether it should bring up the location prompt. It is enough that a manual name
// contains "GPS" in upper case, as "XGPSY" does; an automatic GPS token or a manual "gps" does not
// count.
struct GpsCase {
  const char* label;
  std::string list;
  bool servicesEnabled;
  bool asksLocation;
};

TEST_F(RunnerStartupTest, LocationIsAskedOnlyForAManualGpsTokenWithServicesOn) {
  const GpsCase cases[] = {
      {"M_GPS", "A_USB#M_GPS#M_Vibration#", true, true},
      {"GPS inside a manual name", "M_Vibration#M_XGPSY#", true, true},
      {"location services off", "M_GPS#M_Vibration#", false, false},
      {"GPS only in an automatic token", "A_GPS#M_Vibration#M_WiFi#", true, false},
      {"lower-case gps", "M_gps#M_Vibration#", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    apptest::resetEverything();
    simulatedHardware<LocationHardware>().locationServicesEnabled = c.servicesEnabled;
    launch();
    auto runner = rootRunner();
    auto station = stationWithList(c.list);
    ASSERT_TRUE(station);
    advanceTo(kProgressEndMs);
    queue_.runUntilIdle();
    // The order is fixed: the location prompt, when there is one, comes between motion and camera.
    std::vector<PermissionKind> expected{PermissionKind::Motion};
    if (c.asksLocation) expected.push_back(PermissionKind::LocationWhenInUse);
    expected.push_back(PermissionKind::Camera);
    expected.push_back(PermissionKind::Microphone);
    EXPECT_EQ(promptKinds(), expected);
    // Once the answer is in, the chain no longer waits for one.
    EXPECT_FALSE(runner->startingGpsPermission);
    // Without a question the permission stays false, also when the services are off; where it is
    // asked, the simulated answer grants it.
    EXPECT_EQ(runner->bGpsPermission, c.asksLocation);
    EXPECT_EQ(simulatedHardware<LocationHardware>().calls.size(), c.asksLocation ? 1u : 0u);
    // Each list has two manual tokens, which make 3 with the mark. A second parse would add
    // another 3 and give 6.
    EXPECT_EQ(runner->ManualTest.size(), std::size_t{3}) << "one parse";
    // Moves the zero point of the clock, so that advanceTo in the next round counts from its own
    // launch.
    start_ = queue_.now();
  }
}

// A location status that exists before the launch and the GPS permission it must lead to: both
// kinds of authorization give true, denied and restricted give false.
struct DecidedCase {
  const char* label;
  CLAuthorizationStatus location;
  bool gpsPermission;
};

TEST_F(RunnerStartupTest, PermissionsDecidedBeforehandPassWithoutPrompts) {
  const DecidedCase cases[] = {
      {"location allowed", CLAuthorizationStatus::AuthorizedWhenInUse, true},
      {"location always", CLAuthorizationStatus::AuthorizedAlways, true},
      {"location denied", CLAuthorizationStatus::Denied, false},
      {"location restricted", CLAuthorizationStatus::Restricted, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    apptest::resetEverything();
    // Any prompt would wait for the operator, and so stop the chain.
    simulatedHardware<SensorRecorderHardware>().authorizationStatus = CMAuthorizationStatus::Denied;
    // The Operator answers would leave any prompt open, and the chain would never reach the parse
    // checked below.
    simulatedHardware<SensorRecorderHardware>().answer = PermissionAnswer::Operator;
    simulatedHardware<CaptureHardware>().cameraStatus = AVAuthorizationStatus::Authorized;
    simulatedHardware<CaptureHardware>().cameraAnswer = PermissionAnswer::Operator;
    // Motion and microphone are denied and the camera is allowed, so the chain must go on after
    // either kind of earlier decision.
    simulatedHardware<AudioHardware>().recordPermission = AVAudioSessionRecordPermission::Denied;
    simulatedHardware<AudioHardware>().recordAnswer = PermissionAnswer::Operator;
    simulatedHardware<LocationHardware>().authorizationStatus = c.location;
    simulatedHardware<LocationHardware>().whenInUseAnswer = PermissionAnswer::Operator;
    launch();
    auto runner = rootRunner();
    auto station = stationWithList("M_GPS#M_Vibration#G_Charger#");
    ASSERT_TRUE(station);
    advanceTo(kProgressEndMs);
    queue_.runUntilIdle();
    EXPECT_THAT(promptKinds(), IsEmpty());
    EXPECT_EQ(runner->bGpsPermission, c.gpsPermission);
    // The automatic list holds just its mark, the manual one GPS, Vibration and the mark, and the
    // grading one Charger.
    EXPECT_EQ(listSizes(*runner), (ListSizes{1, 3, 1}));
    start_ = queue_.now();
  }
}

TEST_F(RunnerStartupTest, TheListHeldAtTheMicrophoneAnswerIsParsedButGpsFollowsTheEarlierOne) {
  // Holding the microphone prompt open leaves a gap between the location decision and the parse,
  // in which a second list can arrive.
  simulatedHardware<AudioHardware>().recordAnswer = PermissionAnswer::Operator;
  launch();
  auto runner = rootRunner();
  auto station = stationWithList("A_USB#M_Camera Rear#");
  ASSERT_TRUE(station);
  advanceTo(kProgressEndMs);
  queue_.runUntilIdle();
  ASSERT_EQ(PermissionPrompts::pending().value().kind, PermissionKind::Microphone);

  // Replaces the held list before it is parsed. The new one has a GPS token and the old one had
  // none, which tells the two moments apart.
  deliver(*station, "M_GPS#M_Vibration#G_Charger#G_Earphone#");
  ASSERT_TRUE(PermissionPrompts::answer(true));
  queue_.runUntilIdle();
  // USB from the first list is absent, so the first list was not parsed at all.
  EXPECT_THAT(runner->AutoMaticTest, ElementsAre(listEndMarker));
  EXPECT_THAT(runner->ManualTest, ElementsAre("GPS", "Vibration", listEndMarker));
  EXPECT_THAT(runner->GradingList, ElementsAre("Charger", "Earphone"));
  // The location decision was made from the list seen when the bar ended.
  EXPECT_THAT(simulatedHardware<LocationHardware>().calls, IsEmpty());
  // No location question is open, although the parsed list now contains GPS.
  EXPECT_FALSE(runner->startingGpsPermission);
}

TEST_F(RunnerStartupTest, LocationChangesHandTheListOnOnlyOnce) {
  // Both prompts wait for the test, so the chain can be looked at in each of its two pauses.
  simulatedHardware<LocationHardware>().whenInUseAnswer = PermissionAnswer::Operator;
  simulatedHardware<AudioHardware>().recordAnswer = PermissionAnswer::Operator;
  launch();
  auto runner = rootRunner();
  auto station = stationWithList("M_GPS#M_Vibration#G_Charger#");
  ASSERT_TRUE(station);
  advanceTo(kProgressEndMs);
  queue_.runUntilIdle();
  // The chain waits for the location answer; not-determined reports move nothing.
  advanceMs(60'000);
  // Camera and microphone have not been asked for while the location answer is open, even after a
  // minute.
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::LocationWhenInUse));
  ASSERT_TRUE(PermissionPrompts::answer(true));
  queue_.runUntilIdle();
  ASSERT_EQ(PermissionPrompts::pending().value().kind, PermissionKind::Microphone);

  // The chain went on once: a change in the settings while the microphone prompt is up neither
  // changes the start-up answer nor asks for the camera and microphone again.
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::Denied);
  queue_.runUntilIdle();
  EXPECT_TRUE(runner->bGpsPermission);
  EXPECT_FALSE(runner->startingGpsPermission);
  ASSERT_TRUE(PermissionPrompts::answer(true));
  queue_.runUntilIdle();
  EXPECT_EQ(listSizes(*runner), (ListSizes{1, 3, 1}));
  // Each kind appears once, so the change to Denied has not sent the chain round again.
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::LocationWhenInUse,
                                         PermissionKind::Camera, PermissionKind::Microphone));

  // Nor do later changes parse anything again.
  runner->TestResult.push_back("M_Vibration#Pass");
  // Each status differs from the one before it, so each round is a real change.
  for (auto status : {CLAuthorizationStatus::AuthorizedWhenInUse, CLAuthorizationStatus::Denied,
                      CLAuthorizationStatus::AuthorizedAlways}) {
    LocationHardware::setAuthorizationStatus(status);
    advanceMs(1000);
  }
  EXPECT_TRUE(runner->bGpsPermission);
  EXPECT_EQ(listSizes(*runner), (ListSizes{1, 3, 1}));
  EXPECT_THAT(runner->TestResult, ElementsAre("M_Vibration#Pass"));
  EXPECT_EQ(runner->applicationStatus, "TestListLoaded");
}

TEST_F(RunnerStartupTest, LaterAppearancesRunNoSecondProgress) {
  launch();
  auto runner = rootRunner();
  auto station = stationWithList("M_Vibration#");
  ASSERT_TRUE(station);
  advanceTo(kProgressEndMs);
  queue_.runUntilIdle();
  ASSERT_EQ(runner->ManualTest.size(), 2u);
  // Compared exactly afterwards, as a single further tick would change it.
  const double value = runner->progressValue;
  for (int i = 0; i < 2; ++i) {
    // The manual page is full screen, so the runner really disappears and appears again, which is
    // what set off the progress the first time.
    runner->presentViewController(runner->ManualViewController, true);
    advanceMs(1000);
    runner->dismissViewControllerAnimated(true);
    advanceMs(1000);
    // Makes sure that the round ended with the runner in front; otherwise the checks below would
    // prove nothing about appearing.
    ASSERT_EQ(runner->appearance(), UIAppearance::Appeared);
  }
  advanceMs(10'000);
  EXPECT_EQ(runner->progressValue, value);
  EXPECT_THAT(simulatedHardware<SensorRecorderHardware>().recordedDurations, ElementsAre(0.1));
  // Vibration and its mark: a second run of the chain would have parsed the list again and doubled
  // this to 4.
  EXPECT_EQ(runner->ManualTest.size(), 2u);
}

TEST_F(RunnerStartupTest, WithoutAWindowTheEndOfTheProgressChangesNothing) {
  launch();
  auto runner = rootRunner();
  // Fetched before the delegate lets go of its window, so that the checks can still look at it.
  auto window = UIApplication::sharedApplication().keyWindow();
  // The end of the progress now finds no window in the delegate; it must leave the runner as root
  // and present nothing.
  currentAppDelegate()->window.reset();
  advanceTo(kProgressEndMs);
  queue_.runUntilIdle();
  EXPECT_EQ(window->rootViewController(), runner);
  EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr);
}

class PlainViewControllerTest : public apptest::AppTest {};

TEST_F(PlainViewControllerTest, HasItsInitialValuesAndStartsNothing) {
  auto delegate = std::make_shared<AppDelegate>();
  // The delegate is set without a launch, so whatever happens below comes from the constructors
  // alone.
  UIApplication::sharedApplication().setDelegate(delegate);
  sharedPTManager()->listenForHost(0);
  auto station = connectStation();
  ASSERT_TRUE(station);
  // Set before the controllers are made, because they take their initial volume in the
  // constructor.
  simulatedHardware<AudioHardware>().outputVolume = 0.3f;
  Console::clear();

  auto plain = std::make_shared<ViewController>();
  // The archive constructor must give the same initial state as the plain one, so both go through
  // the same checks.
  auto archived = std::make_shared<ViewController>(ViewController::FromArchive{});
  for (const auto& vc : {plain, archived}) {
    EXPECT_TRUE(vc->AutoMaticTest.empty());
    EXPECT_TRUE(vc->ManualTest.empty());
    EXPECT_TRUE(vc->GradingList.empty());
    EXPECT_TRUE(vc->TestResult.empty());
    EXPECT_EQ(vc->indx, 0);
    EXPECT_EQ(vc->applicationStatus, "ApplicationStarted");
    EXPECT_EQ(vc->CarrierKey.size(), 6u);
    EXPECT_THAT(vc->pickerData, ElementsAre("A+", "A", "B", "C"));
    EXPECT_FALSE(vc->viewDidAppearFlag);
    EXPECT_EQ(vc->progressValue, 0);
    EXPECT_EQ(vc->progressView->progressViewStyle(), UIProgressViewStyle::Bar);
    EXPECT_EQ(vc->Manualbutton->buttonType(), UIButtonType::System);
    EXPECT_FLOAT_EQ(vc->initialVolume, 0.3f);
    EXPECT_EQ(vc->appDelegate, delegate.get());
    EXPECT_EQ(vc->ptMan, sharedPTManager());
    // Both hold the shared manager, yet neither makes itself its delegate; that is checked further
    // down.
    EXPECT_FALSE(vc->isViewLoaded());
    EXPECT_EQ(NSNotificationCenter::defaultCenter().observerCount(vc.get()), 0u);
    // A listening flag set by hand shows whether a location callback reaches the controller.
    vc->startingGpsPermission = true;
  }
  queue_.runUntilIdle();
  // If a controller listened for location changes, this status together with the flag set above
  // would turn its bGpsPermission to true.
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
  queue_.runUntilIdle();
  EXPECT_FALSE(plain->bGpsPermission);
  EXPECT_FALSE(archived->bGpsPermission);
  EXPECT_EQ(sharedPTManager()->delegate, nullptr);
  EXPECT_THAT(Console::lines(), IsEmpty());
  EXPECT_THAT(PermissionPrompts::shown(), IsEmpty());
  EXPECT_THAT(simulatedHardware<SensorRecorderHardware>().recordedDurations, IsEmpty());
  EXPECT_THAT(simulatedHardware<LocationHardware>().calls, IsEmpty());

  // The first message the station gets is one sent after the two were made.
  plain->ptMan->sendObject("marker", hostMessageFrameType);
  EXPECT_EQ(nextMessage(*station), "marker");
}

}  // namespace
}  // namespace dvz
