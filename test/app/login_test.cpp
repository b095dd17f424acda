/*
 * Drives the start screen through a launched application with simulated hardware and time that
 * moves only when a test advances it. The tests follow the screen from its construction, through
 * its taking the runner's place at the end of the startup progress, to what a tap on its button
 * does. That tap either runs the built-in list on a new runner or, once a station has been
 * connected, does nothing. Expectations about prompts and lists come after the queue has run idle,
 * because the work behind them goes through it.
 */
#include "app/login.h"
#include "core/view_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/default_test_list.h"
#include "core/settings.h"
#include "platform/device/simulated_device.h"
#include "platform/location/location_hardware.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/ui/driver.h"
#include "support/app_fixture.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using apptest::kProgressEndMs;
using apptest::promptKinds;

class StartScreenTest : public apptest::AppTest {
 protected:
  // Null while another controller is the root, so asserting the result also checks that the start
  // screen has taken over.
  std::shared_ptr<login> startScreen() const {
    return std::dynamic_pointer_cast<login>(rootController());
  }
  // Moves to a time counted from the launch, not by an amount: after advanceTo(kProgressEndMs -
  // 1), advanceTo(kProgressEndMs) moves 1 ms.
  void advanceTo(std::int64_t ms) { advanceMs(ms - elapsedMs()); }
};

TEST_F(StartScreenTest, BothInitialisersMakeTheLogoAndTheButton) {
  for (const auto& screen : {std::make_shared<login>(), std::make_shared<login>(login::FromArchive{})}) {
    ASSERT_TRUE(screen->logoImageView);
    ASSERT_TRUE(screen->Manualbutton);
    EXPECT_EQ(screen->Manualbutton->buttonType(), UIButtonType::System);
    // The logo and the button must exist without the view having been loaded.
    EXPECT_FALSE(screen->isViewLoaded());
  }
}

TEST_F(StartScreenTest, WithoutAStationTheStartScreenReplacesTheRunnerAtTheEndOfTheProgress) {
  launch();
  auto runner = rootRunner();
  ASSERT_TRUE(runner);
  // One millisecond before the end the runner must still be the root; this and the next step pin
  // the exact moment of the change.
  advanceTo(kProgressEndMs - 1);
  EXPECT_EQ(rootRunner(), runner);
  EXPECT_FALSE(skipStartupProgress());
  advanceTo(kProgressEndMs);
  auto screen = startScreen();
  ASSERT_TRUE(screen);
  EXPECT_TRUE(skipStartupProgress());
  queue_.runUntilIdle();

  const auto buttons = findButtonsWithTitle("Start Devizevivod");
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0], screen->Manualbutton);
  // Button and logo share the centre line x = 195: 105 + 180/2 here, 115 + 160/2 for the logo.
  EXPECT_EQ(screen->Manualbutton->frame, CGRectMake(105, 717.4, 180, 45));
  EXPECT_EQ(screen->Manualbutton->titleLabel()->font, UIFont::boldSystemFontOfSize(16.5));
  EXPECT_EQ(screen->Manualbutton->currentTitleColor(), UIColor::whiteColor());
  EXPECT_EQ(screen->Manualbutton->layer().cornerRadius, 6);
  EXPECT_THAT(screen->Manualbutton->actionSelectors(UIControlEventTouchUpInside),
              ElementsAre("buttonActionManualWithSender:"));
  EXPECT_EQ(screen->logoImageView->frame, CGRectMake(115, 342, 160, 160));
  ASSERT_TRUE(screen->logoImageView->image);
  EXPECT_EQ(screen->logoImageView->image->name(), "quellmarlog");

  // The replaced runner stays the host link's delegate and asks for nothing.
  EXPECT_EQ(sharedPTManager()->delegate, runner);
  EXPECT_THAT(PermissionPrompts::shown(), IsEmpty());
}

TEST_F(StartScreenTest, StartRunsTheBuiltInListOnAFreshRunnerWithoutABar) {
  // Leaves the location prompt open until the test answers it, so the permission chain can be
  // observed while it waits.
  simulatedHardware<LocationHardware>().whenInUseAnswer = PermissionAnswer::Operator;
  launch();
  advanceTo(kProgressEndMs);
  queue_.runUntilIdle();
  auto screen = startScreen();
  ASSERT_TRUE(screen);

  ASSERT_TRUE(tapButtonWithTitle("Start Devizevivod"));
  // The tap stores the built-in list in the same place as a list received from a station.
  EXPECT_EQ(receivedTestList(), defaultTestList());
  auto runner = std::dynamic_pointer_cast<ViewController>(screen->presentedViewController());
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->modalPresentationStyle, UIModalPresentationStyle::FullScreen);
  EXPECT_EQ(sharedPTManager()->delegate, runner);
  EXPECT_EQ(runner->progressView->superview(), nullptr);
  EXPECT_EQ(runner->Infolabel->text(), "Starting QuellMar Devezo Devizevivod");

  // The runner counts as appeared only after the presentation transition, and the 100 ms checked
  // next start there.
  advanceMs(std::chrono::duration_cast<std::chrono::milliseconds>(kUITransitionDuration).count());
  ASSERT_EQ(runner->appearance(), UIAppearance::Appeared);
  // 99 ms and then 1 ms show that the recording starts 100 ms after the appearance. The 0.1 found
  // in the list is the duration asked for, not this delay.
  advanceMs(99);
  EXPECT_THAT(simulatedHardware<SensorRecorderHardware>().recordedDurations, IsEmpty());
  advanceMs(1);
  EXPECT_THAT(simulatedHardware<SensorRecorderHardware>().recordedDurations, ElementsAre(0.1));
  EXPECT_TRUE(runner->progressView->hidden);
  queue_.runUntilIdle();
  // The built-in list holds "M_GPS": the chain waits for the location answer.
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::LocationWhenInUse));
  // A further minute brings no new prompt and no parsed tests: the chain waits for the answer and
  // has no timeout of its own within that time.
  advanceMs(60'000);
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::LocationWhenInUse));
  EXPECT_TRUE(runner->ManualTest.empty());

  ASSERT_TRUE(PermissionPrompts::answer(true));
  queue_.runUntilIdle();
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::LocationWhenInUse,
                                         PermissionKind::Camera, PermissionKind::Microphone));
  EXPECT_TRUE(runner->bGpsPermission);
  // One parse of the built-in list; a second would have doubled every list.
  EXPECT_EQ(runner->AutoMaticTest.size(), 13u);
  EXPECT_EQ(runner->ManualTest.size(), 38u);
  EXPECT_EQ(runner->GradingList.size(), 7u);
  EXPECT_EQ(runner->liveCallNum, appSettings().defaultLiveCallNumber);
}

TEST_F(StartScreenTest, AfterAnyStationTheButtonDoesNothing) {
  struct Case {
    const char* label;
    bool leaves;
    const char* status;
  };
  const Case cases[] = {{"connected and left", true, "not connected"},
                        {"still connected without a list", false, "connected"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The list, the prompts and the connection outlive a launch, so each case starts from a full
    // reset.
    apptest::resetEverything();
    launch();
    auto station = connectStation();
    ASSERT_TRUE(station);
    // Reading the greeting makes sure the device has taken up the connection before the station
    // leaves.
    EXPECT_EQ(nextMessage(*station), "*%Hello#GetAllTests#OK#%*");
    if (c.leaves) {
      station->close();
      // The close arrives through a real socket, so the queue is run until the device notices it,
      // for at most 2000 ms.
      queue_.runUntil([] { return connectionStatus() == "not connected"; }, milliseconds(2000));
    }
    EXPECT_EQ(connectionStatus(), c.status);
    advanceTo(kProgressEndMs);
    queue_.runUntilIdle();
    auto screen = startScreen();
    ASSERT_TRUE(screen);

    // The tap itself succeeds, so the missing runner comes from the button's action and not from a
    // button that was not found.
    EXPECT_TRUE(tapButtonWithTitle("Start Devizevivod"));
    advanceMs(10'000);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(receivedTestList().empty());
    EXPECT_THAT(PermissionPrompts::shown(), IsEmpty());
    // The next round counts its time from here. Otherwise advanceTo would start from a time
    // already more than 10 seconds past kProgressEndMs.
    start_ = queue_.now();
  }
}

}  // namespace
}  // namespace dvz
