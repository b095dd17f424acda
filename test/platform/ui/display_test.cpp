// The screen's brightness, transformed frames, pinch recognisers, the status bar's preferences and
// target-action registrations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/simulated_device.h"
#include "platform/ui/screen_hardware.h"
#include "platform/ui/uikit.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

// Gives each test its own simulated device, so brightness starts at the panel's default and the
// recorded history holds only that test's changes.
class UIDisplayTest : public UITest {
 protected:
  UIDisplayTest() { SimulatedDevice::install(&device_); }
  // Runs before the members are destroyed, so the device is uninstalled while it still exists.
  ~UIDisplayTest() override { SimulatedDevice::install(nullptr); }

  // The levels the panel was set to, and by whom ("app 0.25", "outside 1").
  std::vector<std::string> history() {
    std::vector<std::string> out;
    for (const auto& s : device_.get<ScreenHardware>().brightnessHistory) {
      std::ostringstream line;
      // Default stream formatting drops trailing zeros, so a level of 1.0 reads "outside 1" and
      // not "outside 1.0".
      line << (s.fromOutside ? "outside " : "app ") << s.level;
      out.push_back(line.str());
    }
    return out;
  }

  SimulatedDevice device_;
};

TEST_F(UIDisplayTest, BrightnessIsClampedAndEachChangeIsPostedAtOnce) {
  UIScreen& screen = UIScreen::mainScreen();
  auto observer = std::make_shared<int>(0);
  std::vector<double> seen;
  // The handler reads the brightness from the screen itself, which proves that the new level is
  // already in place when the notification arrives.
  NSNotificationCenter::defaultCenter().addObserver(
      observer, UIScreenBrightnessDidChangeNotification, [&](const NSNotification& n) {
        EXPECT_EQ(n.object, &screen);
        seen.push_back(screen.brightness());
      });

  EXPECT_EQ(screen.brightness(), 0.5);
  screen.setBrightness(0.25);
  EXPECT_THAT(seen, ElementsAre(0.25));  // inside the setter, not in a later task
  // Clamped to 0, which still differs from 0.25 and so is posted.
  screen.setBrightness(-0.25);
  screen.setBrightness(0);  // no change: nothing posted
  screen.setBrightness(1.5);
  // A change made outside the app is posted in the same way as one made by the setter.
  ScreenHardware::changeBrightness(0.75);
  EXPECT_THAT(seen, ElementsAre(0.25, 0.0, 1.0, 0.75));
  EXPECT_EQ(screen.brightness(), 0.75);
  // Five levels reach the panel but only four notifications went out: the repeated 0 is recorded
  // here although it posted nothing. Levels are recorded after clamping, so -0.25 shows as 0 and
  // 1.5 as 1.
  EXPECT_THAT(history(), ElementsAre("app 0.25", "app 0", "app 0", "app 1", "outside 0.75"));
}

TEST_F(UIDisplayTest, EachDeviceHasItsOwnPanel) {
  UIScreen::mainScreen().setBrightness(0.1);
  SimulatedDevice fresh;
  // The same UIScreen object now answers for the new device's panel, at its initial 0.5.
  SimulatedDevice::install(&fresh);
  EXPECT_EQ(UIScreen::mainScreen().brightness(), 0.5);
  // Puts the fixture's device back before `fresh` is destroyed. Its 0.1 has survived the switch.
  SimulatedDevice::install(&device_);
  EXPECT_EQ(UIScreen::mainScreen().brightness(), 0.1);
}

TEST_F(UIDisplayTest, AScaledViewGrowsAboutItsCentreAndKeepsItsBounds) {
  auto view = std::make_shared<UIView>(CGRectMake(100, 100, 100, 50));
  // The centre (150, 125) stays put while the size doubles to 200 by 100, so the origin moves to
  // (150 - 100, 125 - 50) = (50, 75).
  view->setTransform(CGAffineTransformScale(view->transform(), 2, 2));
  EXPECT_EQ(view->frame, CGRectMake(50, 75, 200, 100));
  EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
  // Scales compose; back to the identity is the original frame.
  view->setTransform(CGAffineTransformScale(view->transform(), 0.5, 1.5));
  // 2 * 0.5 = 1 and 2 * 1.5 = 3. The frame is then 100 by 150 about the same centre, so y = 125 -
  // 75 = 50.
  EXPECT_EQ(view->transform(), CGAffineTransformMakeScale(1, 3));
  EXPECT_EQ(view->frame, CGRectMake(100, 50, 100, 150));
  view->setTransform(CGAffineTransformIdentity);
  EXPECT_EQ(view->frame, CGRectMake(100, 100, 100, 50));
}

TEST_F(UIDisplayTest, APinchStepMultipliesTheScaleAndRunsTheActionsInItsState) {
  auto root = std::make_shared<UIViewController>();
  show(root);
  auto target = std::make_shared<int>(0);
  auto pinch = std::make_shared<UIPinchGestureRecognizer>();
  std::vector<std::pair<UIGestureRecognizerState, double>> calls;
  // State and scale are copied at the moment of the call, because later steps change both on the
  // same recogniser.
  pinch->addTarget(target, "pinch:", [&](const std::shared_ptr<UIGestureRecognizer>& sender) {
    auto p = std::static_pointer_cast<UIPinchGestureRecognizer>(sender);
    calls.emplace_back(p->state, p->scale);
  });
  auto area = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  area->addGestureRecognizer(pinch);
  root->view()->addSubview(area);
  ASSERT_THAT(pinchRecognizers(root->view()), ElementsAre(pinch));

  pinch->scale = 7;  // a new gesture starts from 1
  // Began discards the 7 left from before, so the first recorded scale is 1.
  performPinchStep(pinch, UIGestureRecognizerState::Began, 1);
  performPinchStep(pinch, UIGestureRecognizerState::Changed, 2);
  pinch->scale = 1;  // the action may take the change so far
  // Multiplies the scale that was just put back to 1, giving 1.5; without that reset it would be 2
  // * 1.5 = 3. The closing step with factor 1 then leaves 1.5 as it is.
  performPinchStep(pinch, UIGestureRecognizerState::Changed, 1.5);
  performPinchStep(pinch, UIGestureRecognizerState::Ended, 1);
  using S = UIGestureRecognizerState;
  EXPECT_THAT(calls, ElementsAre(std::pair{S::Began, 1.0}, std::pair{S::Changed, 2.0},
                                 std::pair{S::Changed, 1.5}, std::pair{S::Ended, 1.5}));
  // Once the ending step has run its actions, the recogniser is ready for another gesture.
  EXPECT_EQ(pinch->state, S::Possible);

  // Hidden views, views that take no touches and disabled recognisers are out of reach.
  area->hidden = true;
  EXPECT_TRUE(pinchRecognizers(root->view()).empty());
  // Shown again first, so that only the disabled recogniser can explain the next empty result.
  area->hidden = false;
  pinch->enabled = false;
  EXPECT_TRUE(pinchRecognizers(root->view()).empty());
}

// Answers true to both preferences, the opposite of what a plain controller gives, so the window's
// answers reveal which controller it asked.
class Preferring : public UIViewController {
 public:
  bool prefersStatusBarHidden() const override { return true; }
  bool prefersHomeIndicatorAutoHidden() const override { return true; }
};

TEST_F(UIDisplayTest, TheFrontFullScreenControllerDecidesTheStatusBarAndHomeIndicator) {
  auto root = std::make_shared<UIViewController>();
  auto window = show(root);
  EXPECT_FALSE(window->statusBarHidden());

  auto page = std::make_shared<Preferring>();
  page->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  root->presentViewController(page, false);
  EXPECT_TRUE(window->statusBarHidden());
  EXPECT_TRUE(window->homeIndicatorHidden());

  // An alert over it does not cover it.
  auto alert = UIAlertController::alertControllerWithTitle("t", "m", UIAlertControllerStyle::Alert);
  page->presentViewController(alert, false);
  EXPECT_EQ(window->statusBarAppearanceController(), page);

  // Dismissing from the root removes the page together with the alert above it, and the root's own
  // preferences count again.
  root->dismissViewControllerAnimated(false);
  EXPECT_FALSE(window->statusBarHidden());
  EXPECT_FALSE(window->homeIndicatorHidden());
}

TEST_F(UIDisplayTest, TheSameTargetAndSelectorAddedTwiceRunsOnce) {
  auto button = UIButton::buttonWithType(UIButtonType::System);
  auto target = std::make_shared<int>(0), other = std::make_shared<int>(0);
  int runs = 0;
  // One closure serves all five registrations, so what tells them apart is the target and
  // selector, not the code to run.
  const auto count = [&runs](const std::shared_ptr<UIButton>&) { ++runs; };
  button->addTarget(target, "tap:", count);
  button->addTarget(target, "tap:", count);
  button->addTarget(other, "tap:", count);
  button->addTarget({}, "tap:", count);  // without a target nothing is the same
  button->addTarget({}, "tap:", count);
  button->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // One run for the repeated pair, one for the other target and two for the registrations without
  // a target.
  EXPECT_EQ(runs, 4);
}

}  // namespace
}  // namespace dvz::uitest
