// The operator's fingers: the touch commands as the application's views receive them, their
// errors, and the touch screen's section of a device profile.
#include "sim/touch_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ui/touch_hardware.h"
#include "sim/device_profile.h"
#include "sim/operator_runner.h"
#include "sim/sim_error.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::ElementsAre;

// A screen that writes every touch phase it hears: "began 10,20 f0 #1" (place, force, and the
// touch's number in this test, counted from 1).
class TouchLog : public UIViewController {
 public:
  std::vector<std::string> heard;
  // The same places as in `heard`, unrounded, for the sweep's tile count.
  std::vector<CGPoint> places;
  // Touches on the button do not reach the controller's touch methods, so its taps are counted
  // apart.
  int buttonTaps = 0;

  void viewDidLoad() override {
    auto label = std::make_shared<UILabel>(CGRectMake(100, 300, 100, 40));
    label->setText("Press");
    view()->addSubview(label);
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->frame = CGRectMake(100, 500, 100, 40);
    button->setTitle("Go", UIControlStateNormal);
    button->addTarget({}, "go:", [this](const UIButtonPtr&) { ++buttonTaps; });
    view()->addSubview(button);
  }
  void touchesBegan_withEvent(const UITouchSet& t, const UIEvent*) override { note("began", t); }
  void touchesMoved_withEvent(const UITouchSet& t, const UIEvent*) override { note("moved", t); }
  void touchesEnded_withEvent(const UITouchSet& t, const UIEvent*) override { note("ended", t); }

 private:
  // Writes a line for each touch in the set, so several fingers reported together still give one
  // line apiece.
  void note(const std::string& phase, const UITouchSet& touches) {
    for (const auto& touch : touches) {
      // Identities are not expected to start at 1, so they are counted from the first one heard.
      // That one is kept when a test clears `heard`: the numbering goes on, as in the press test's
      // #2.
      if (!first_) first_ = touch->identity();
      const CGPoint at = touch->locationInView(nullptr);
      places.push_back(at);
      char line[96];
      // Fifteen significant digits: a force of 5/3 reads f1.66666666666667.
      std::snprintf(line, sizeof line, "%s %g,%g f%.15g #%llu", phase.c_str(), at.x, at.y,
                    touch->force, static_cast<unsigned long long>(touch->identity() - *first_ + 1));
      heard.push_back(line);
    }
  }
  std::optional<std::uint64_t> first_;
};

// The window is made directly, without launching the application. `delegate_` stays null, so
// labelText() cannot be used here.
class TouchCommandsTest : public SimTest {
 protected:
  TouchCommandsTest() {
    screen_ = std::make_shared<TouchLog>();
    window_ = std::make_shared<UIWindow>();
    window_->setRootViewController(screen_);
    window_->makeKeyAndVisible();
    queue_.runUntilIdle();
  }

  // Runs the script's commands one after another on the virtual clock; the reasons of any that
  // failed.
  std::vector<std::string> play(const std::string& text, std::int64_t forMs) {
    std::vector<std::string> failures;
    OperatorRunner runner(
        {[&](const OperatorCommand&, const std::string& why) { failures.push_back(why); }, {}, {}});
    runner.append(script(text));
    // `forMs` has to cover the whole script, as the runner must be idle at the check below and is
    // gone when this call returns.
    advanceMs(forMs);
    EXPECT_FALSE(runner.busy()) << text;
    return failures;
  }

  // Parsing alone raises these errors; no command is started.
  static std::string errorOf(const std::string& line) {
    try {
      parseCommandLine(line, SourceLine{"s.txt", 1});
    } catch (const SimError& e) {
      return e.what();
    }
    return "(no error)";
  }

  std::shared_ptr<TouchLog> screen_;
  std::shared_ptr<UIWindow> window_;
};

TEST_F(TouchCommandsTest, ATouchGoesDownAndUpAtAPlaceOrOnTheViewShowingATextAndAButtonKeepsIt) {
  // The text "Press" is touched at its label's centre: 100 + 100/2 and 300 + 40/2 give 150,320.
  // The touch on "Go" is missing from the list because the button takes it.
  EXPECT_TRUE(play("touch 10 20\ntouch \"Press\"\ntouch \"Go\"", 100).empty());
  EXPECT_THAT(screen_->heard, ElementsAre("began 10,20 f0 #1", "ended 10,20 f0 #1",
                                          "began 150,320 f0 #2", "ended 150,320 f0 #2"));
  EXPECT_EQ(screen_->buttonTaps, 1);

  const auto failures = play("touch \"Nowhere\"", 100);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], ::testing::StartsWith("nothing on the screen shows \"Nowhere\"; the "
                                                 "screen shows:\n== simtest.TouchLog =="));
}

TEST_F(TouchCommandsTest, ADragReportsAMoveEverySixteenMillisecondsAndLiftsAtItsEnd) {
  OperatorRunner runner;
  // 100 points in 160 ms make ten moves of 10 points, 16 ms apart.
  runner.append(script("drag 0 100 100 100 160"));
  advanceMs(16);
  EXPECT_THAT(screen_->heard, ElementsAre("began 0,100 f0 #1", "moved 10,100 f0 #1"));
  // At 159 ms: the start and the nine moves from 16 to 144 ms.
  advanceMs(143);
  EXPECT_EQ(screen_->heard.size(), 10u);
  EXPECT_TRUE(runner.busy());
  // At 160 ms the tenth move and the lift come together; the runner is done by the next
  // millisecond.
  advanceMs(1);
  EXPECT_THAT(screen_->heard.back(), "ended 100,100 f0 #1");
  EXPECT_EQ(screen_->heard[screen_->heard.size() - 2], "moved 100,100 f0 #1");
  advanceMs(1);
  EXPECT_FALSE(runner.busy());
}

TEST_F(TouchCommandsTest, FingersComeDownTogetherAcrossTheMiddleAndLiftTogether) {
  OperatorRunner runner;
  // The expected places divide the 390-point width into four, 390/4 = 97.5 apart, at half the
  // height of 844.
  runner.append(script("fingers 3 500"));
  advanceMs(499);
  EXPECT_THAT(screen_->heard,
              ElementsAre("began 97.5,422 f0 #1", "began 195,422 f0 #2", "began 292.5,422 f0 #3"));
  advanceMs(1);
  EXPECT_EQ(screen_->heard.size(), 6u);
  EXPECT_EQ(screen_->heard.back(), "ended 292.5,422 f0 #3");
  // No finger may be left down in the simulated touch screen after the command.
  EXPECT_TRUE(device_.get<TouchHardware>().down.empty());
}

TEST_F(TouchCommandsTest, APressGrowsHarderInStepsUpToExactlyTheForceAskedFor) {
  currentDeviceInfo().machine = "iPhone10,3";
  // The force grows by a quarter in each of four moves: 1.67, 3.33, 5 and 6.67. The lift keeps the
  // last force.
  EXPECT_TRUE(play("press \"Press\" 6.666666666666667 200", 300).empty());
  EXPECT_THAT(
      screen_->heard,
      ElementsAre("began 150,320 f0 #1", "moved 150,320 f1.66666666666667 #1",
                  "moved 150,320 f3.33333333333333 #1", "moved 150,320 f5 #1",
                  "moved 150,320 f6.66666666666667 #1", "ended 150,320 f6.66666666666667 #1"));

  // A phone without 3D Touch reports no force at all.
  currentDeviceInfo().machine = "iPhone14,5";
  screen_->heard.clear();
  // 50 ms leave time for a single move, against four in 200 ms.
  EXPECT_TRUE(play("press 10 10 3 50", 100).empty());
  EXPECT_THAT(screen_->heard,
              ElementsAre("began 10,10 f0 #2", "moved 10,10 f0 #2", "ended 10,10 f0 #2"));
}

TEST_F(TouchCommandsTest, ASweepPassesOverEveryTileOfBothGridsWithinSevenSeconds) {
  OperatorRunner runner;
  runner.append(script("sweep"));
  advanceMs(7000);
  EXPECT_FALSE(runner.busy());
  // Tiles are 78 by 84.4 points in the coarse grid and 39 by 42.2 in the fine one.
  for (const auto& [columns, rows] : {std::pair{5, 10}, std::pair{10, 20}}) {
    SCOPED_TRACE(std::to_string(columns) + " x " + std::to_string(rows));
    std::vector<bool> touched(static_cast<std::size_t>(columns * rows));
    for (const CGPoint& p : screen_->places) {
      // The point 100,100 on the fine grid gives column 2 (100/39) and row 2 (100/42.2), so tile 2
      // * 10 + 2 = 22. Points must lie inside 390 by 844: x = 390 would count as the next row's
      // first tile.
      const int column = static_cast<int>(p.x / (390.0 / columns));
      const int row = static_cast<int>(p.y / (844.0 / rows));
      touched[static_cast<std::size_t>(row * columns + column)] = true;
    }
    EXPECT_EQ(std::count(touched.begin(), touched.end(), false), 0);
  }
}

TEST_F(TouchCommandsTest, BadLinesSayWhatIsWrong) {
  // In the second drag the two texts are its ends and 100 its length, which leaves the 7 over.
  const std::pair<const char*, const char*> cases[] = {
      {"touch", "a point is missing: X Y, or a \"TEXT\" the screen shows"},
      {"touch 10", "a point needs both X and Y"},
      {"touch 10 20 30", "too many arguments"},
      {"touch ten 20", "'ten' is not a number from -100000 to 100000"},
      {"drag 1 2 3", "a point needs both X and Y"},
      {"drag \"A\" \"B\" 100 7", "too many arguments"},
      {"fingers", "how many fingers"},
      {"fingers 11", "'11' is not a number from 1 to 10"},
      {"fingers 2.5", "'2.5' is not a whole number of fingers"},
      {"press 1 2", "the force to press with is missing"},
      {"press 1 2 -1", "'-1' is not a number from 0 to 1000"},
      {"sweep now", "too many arguments"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    EXPECT_THAT(errorOf(line), ::testing::HasSubstr(message));
    EXPECT_THAT(errorOf(line), ::testing::StartsWith("s.txt:1: "));
  }
}

TEST_F(TouchCommandsTest, TheProfileSaysWhetherTheScreenSensesForceAndHowHardAFullPressIs) {
  const struct {
    const char* text;
    // Empty when the profile does not say or says null.
    std::optional<UIForceTouchCapability> forceTouch;
    double maximum;
  } cases[] = {
      {R"({})", std::nullopt, 480.0 / 72},
      {R"({"touch": {"forceTouch": "available"}})", UIForceTouchCapability::Available, 480.0 / 72},
      {R"({"touch": {"forceTouch": "unavailable", "maximumForce": 5}})",
       UIForceTouchCapability::Unavailable, 5},
      {R"({"touch": {"forceTouch": "unknown"}})", UIForceTouchCapability::Unknown, 480.0 / 72},
      {R"({"touch": {"forceTouch": null}})", std::nullopt, 480.0 / 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const DeviceProfile profile = parseProfile(c.text, "p.json");
    const TouchHardware& touch = profile.hardware.get<TouchHardware>();
    EXPECT_EQ(touch.forceTouch, c.forceTouch);
    // Compared exactly: the default has to be the same double as 480.0 / 72, about 6.67.
    EXPECT_EQ(touch.maximumPossibleForce, c.maximum);
  }
  try {
    parseProfile(R"({"touch": {"forceTouch": "yes"}})", "p.json");
    ADD_FAILURE() << "a capability the screen cannot have was accepted";
  } catch (const SimError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("touch.forceTouch"));
  }

  // Goes the whole way with a profile from the resource folder: loaded, applied, and read back
  // through the static query.
  applyProfile(loadProfile(std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/iphone-x.json"));
  EXPECT_EQ(TouchHardware::forceTouchCapability(), UIForceTouchCapability::Available);
}

}  // namespace
}  // namespace dvz::simtest
