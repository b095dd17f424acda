/*
 * Runs pinch and brightness script lines through an OperatorRunner and checks what reaches the
 * application, the screen text and the failure list. The fixture puts a square with a pinch
 * recogniser on the screen; runScript queues the parsed commands and handles what is due now, and
 * advanceMs then moves simulated time on for the timed rest. The recogniser's handler records each
 * call in calls and multiplies its scale into total, so a test can check both the steps and their
 * product. Commands that fail while running land in failures, while lines that do not parse are
 * checked separately through their error text.
 */
#include "sim/display_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "platform/device/simulated_device.h"
#include "platform/ui/gesture.h"
#include "platform/ui/screen.h"
#include "platform/ui/screen_hardware.h"
#include "sim/operator_runner.h"
#include "sim/screen_text.h"
#include "sim/sim_error.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tiny application with a pinchable square on its screen whose recogniser logs each call
// ("began 1", "changed 1.5", ...) and, like the Pinch Zoom test, takes the change each time.
class DisplayCommandsTest : public SimTest {
 protected:
  // The device is installed first, so it is already in place while launchTinyApp runs. The square
  // can only be added after the launch, because it goes into the view of the launched screen.
  DisplayCommandsTest() {
    SimulatedDevice::install(&device_);
    launchTinyApp();
    square = std::make_shared<UIView>(CGRectMake(100, 300, 100, 100));
    pinch = std::make_shared<UIPinchGestureRecognizer>();
    pinch->addTarget(target_, "pinch:", [this](const std::shared_ptr<UIGestureRecognizer>&) {
      std::ostringstream line;
      line << stateName(pinch->state) << " " << pinch->scale;
      calls.push_back(line.str());
      total *= pinch->scale;
      // Setting the scale back to 1 makes the next call report only the change since this one.
      // Without it total would multiply cumulative scales and overshoot.
      pinch->scale = 1;
      // Runs last, so a hook sees total with the current call already counted.
      if (onCall) onCall();
    });
    square->addGestureRecognizer(pinch);
    delegate_->screen->view()->addSubview(square);
  }
  // This body runs before the members are destroyed, so the installed pointer is withdrawn while
  // device_ still exists.
  ~DisplayCommandsTest() override { SimulatedDevice::install(nullptr); }

  static std::string stateName(UIGestureRecognizerState s) {
    switch (s) {
      case UIGestureRecognizerState::Began:
        return "began";
      case UIGestureRecognizerState::Changed:
        return "changed";
      case UIGestureRecognizerState::Ended:
        return "ended";
      // Any further state, such as a cancelled pinch, is logged as "other" and so breaks the exact
      // call lists below.
      default:
        return "other";
    }
  }

  void runScript(const std::string& text) {
    runner.append(script(text));
    queue_.runUntilIdle();
  }

  SimulatedDevice device_;
  // Serves only as the object that target and observer registrations are tied to; its number is
  // not read.
  std::shared_ptr<int> target_ = std::make_shared<int>(0);
  std::shared_ptr<UIView> square;
  std::shared_ptr<UIPinchGestureRecognizer> pinch;
  std::vector<std::string> calls;
  double total = 1;
  std::function<void()> onCall;
  std::vector<std::string> failures;
  // Declared after failures, which its callback fills, so it is destroyed before that list. The
  // other two events stay empty.
  OperatorRunner runner{
      OperatorRunner::Events{[this](const OperatorCommand& c, const std::string& why) {
                               failures.push_back(c.source.where() + " " + why);
                             },
                             {},
                             {}}};
};

// Over 200 ms there are 200 / 50 = 4 changes, and each scales by the fourth root of 16, which is
// 2, so total ends at 2 * 2 * 2 * 2 = 16.
TEST_F(DisplayCommandsTest, APinchBeginsChangesEveryFiftyMillisecondsAndEnds) {
  runScript("pinch 16 200\nsleep 1\n");
  EXPECT_THAT(calls, ElementsAre("began 1"));
  advanceMs(49);
  EXPECT_EQ(calls.size(), 1u);
  advanceMs(1);
  EXPECT_THAT(calls, ElementsAre("began 1", "changed 2"));
  // Reaches 200 ms in all: the last three changes arrive, and the end comes at the same moment as
  // the fourth.
  advanceMs(150);
  EXPECT_THAT(
      calls, ElementsAre("began 1", "changed 2", "changed 2", "changed 2", "changed 2", "ended 1"));
  EXPECT_DOUBLE_EQ(total, 16);
  EXPECT_TRUE(runner.busy()) << "the sleep after the pinch runs once the fingers have lifted";
  advanceMs(1);
  EXPECT_FALSE(runner.busy());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DisplayCommandsTest, APinchWithoutTimeHappensAtOnceAndClosingFingersShrink) {
  runScript("pinch 0.5 0\n");
  EXPECT_THAT(calls, ElementsAre("began 1", "changed 0.5", "ended 1"));
  EXPECT_FALSE(runner.busy());
}

TEST_F(DisplayCommandsTest, TheFingersLiftWhenTheApplicationTakesTheRecogniserAway) {
  onCall = [this] {
    // Total is 1 after the beginning, 2 after the first change and 4 after the second, so the
    // recogniser is removed from within its own third call. No "ended" follows, yet the command
    // finishes without a failure.
    if (total >= 4) square->removeGestureRecognizer(pinch);
  };
  runScript("pinch 16 200\n");
  advanceMs(500);
  EXPECT_THAT(calls, ElementsAre("began 1", "changed 2", "changed 2"));
  EXPECT_FALSE(runner.busy());
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(DisplayCommandsTest, APinchNeedsARecogniserOnTheFrontScreen) {
  square->hidden = true;
  runScript("pinch 2\n");
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], HasSubstr("test.txt:1 nothing on the front screen recognises a pinch"));
  EXPECT_TRUE(calls.empty());
}

TEST_F(DisplayCommandsTest, BrightnessChangesFromOutsideAndTheScreenTextShowsIt) {
  EXPECT_THAT(operatorScreen(), HasSubstr("\ndevice: brightness 0.50\n"));
  int posted = 0;
  NSNotificationCenter::defaultCenter().addObserver(
      target_, UIScreenBrightnessDidChangeNotification, [&](const NSNotification&) { ++posted; });
  runScript("brightness 0.1\nbrightness 1\nbrightness 1\n");
  EXPECT_EQ(UIScreen::mainScreen().brightness(), 1.0);
  // 0.5 to 0.1 and 0.1 to 1 each post once; the repeated 1 changes nothing and posts nothing.
  EXPECT_EQ(posted, 2);
  EXPECT_TRUE(device_.get<ScreenHardware>().brightnessHistory.back().fromOutside);
  EXPECT_THAT(operatorScreen(), HasSubstr("\ndevice: brightness 1.00\n"));
}

TEST_F(DisplayCommandsTest, AScreenWithoutTextShowsTheColourThatFillsIt) {
  auto page = std::make_shared<UIViewController>();
  page->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  page->view()->backgroundColor = UIColor::yellowColor();
  delegate_->screen->presentViewController(page, false);
  queue_.runUntilIdle();
  EXPECT_EQ(operatorScreen(),
            "== UIViewController ==\nscreen filled with yellow\ndevice: brightness 0.50\n"
            "sound: volume 0.50, mute switch off\n");
}

TEST_F(DisplayCommandsTest, ABadLineSaysWhatTheCommandTakes) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The rows cover a missing argument, a word, values outside the range and trailing characters.
  // "nan" needs its own row because comparisons with NaN are false, so a test for "too low or too
  // high" alone would let it through.
  const Case cases[] = {
      {"pinch", "s.txt:1: pinch: missing the scale the fingers pinch to (usage: pinch SCALE [MS])"},
      {"pinch wide",
       "s.txt:1: pinch: 'wide' is not a number from 0.01 to 100 (usage: pinch SCALE [MS])"},
      {"pinch 0", "s.txt:1: pinch: '0' is not a number from 0.01 to 100 (usage: pinch SCALE [MS])"},
      {"pinch 2 fast",
       "s.txt:1: pinch: 'fast' is not a whole number of milliseconds up to 86400000 (usage: pinch "
       "SCALE [MS])"},
      {"brightness",
       "s.txt:1: brightness: missing the level from 0 to 1 (usage: brightness LEVEL)"},
      {"brightness 1.5",
       "s.txt:1: brightness: '1.5' is not a number from 0 to 1 (usage: brightness LEVEL)"},
      {"brightness 0.5x",
       "s.txt:1: brightness: '0.5x' is not a number from 0 to 1 (usage: brightness LEVEL)"},
      {"brightness nan",
       "s.txt:1: brightness: 'nan' is not a number from 0 to 1 (usage: brightness LEVEL)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(commandErrorOf(c.line), c.message);
  }
}

}  // namespace
}  // namespace dvz::simtest
