// Fingers on the simulated screen: hit testing at the start of a touch, buttons that keep their
// touches, the responder chain up to the presenting controller, alerts that take every touch, and
// the force a press reports.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/simulated_device.h"
#include "platform/ui/touch_hardware.h"
#include "platform/ui/uikit.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

// A controller that writes each phase it hears: the phase, how many touches, and the tag of the
// view the set's first touch began on ("began 2 on 1").
class Catcher : public UIViewController {
 public:
  std::vector<std::string> heard;
  // Keeps the sets themselves, so a test can compare the touch objects and not only their
  // descriptions.
  std::vector<UITouchSet> sets;
  void touchesBegan_withEvent(const UITouchSet& t, const UIEvent*) override { note("began", t); }
  void touchesMoved_withEvent(const UITouchSet& t, const UIEvent*) override { note("moved", t); }
  void touchesEnded_withEvent(const UITouchSet& t, const UIEvent*) override { note("ended", t); }
  void touchesCancelled_withEvent(const UITouchSet& t, const UIEvent*) override {
    note("cancelled", t);
  }

 private:
  // Needs a set that is not empty, whose first touch has a view, as it reads that view's tag.
  void note(const std::string& phase, const UITouchSet& touches) {
    sets.push_back(touches);
    heard.push_back(phase + " " + std::to_string(touches.size()) + " on " +
                    std::to_string((*touches.begin())->touchView()->tag));
  }
};

// A view whose own hit test finds nothing, so touches on it land on what lies behind.
class SeeThrough : public UIView {
 public:
  using UIView::UIView;
  // Returning null also hides any subviews, as the search never goes below this view.
  std::shared_ptr<UIView> hitTest(CGPoint, const UIEvent*) override { return nullptr; }
};

// Shows a catcher as the root, with a plain full-screen page presented over it. The page handles
// no touches itself, so whatever the catcher hears has travelled up the responder chain.
class TouchScreenTest : public UITest {
 protected:
  TouchScreenTest() {
    // The device is installed before anything else, as it holds the touch state that the tests
    // read back.
    SimulatedDevice::install(&device_);
    runner_ = std::make_shared<Catcher>();
    window_ = show(runner_);
    page_->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
    runner_->presentViewController(page_, false);
    // Tag 1 marks the page's own view; the tests give their subviews tags from 2 up.
    page_->view()->tag = 1;
    // Ends the presentation so that tests begin with the page settled.
    queue_.runUntilIdle();
  }
  // This body runs before `device_` is destroyed, so no pointer to a dead device stays installed.
  ~TouchScreenTest() override { SimulatedDevice::install(nullptr); }

  std::shared_ptr<UIView> addToPage(CGRect frame, long tag) {
    auto view = std::make_shared<UIView>(frame);
    view->tag = tag;
    page_->view()->addSubview(view);
    return view;
  }
  // Lays down a single finger and returns its touch, which the caller must pass on to move, lift
  // or cancel it.
  static std::shared_ptr<UITouch> down(CGPoint at, double force = 0) {
    return TouchHardware::putDown({{at, force}}).front();
  }

  SimulatedDevice device_;
  std::shared_ptr<Catcher> runner_;
  std::shared_ptr<UIViewController> page_ = std::make_shared<UIViewController>();
  std::shared_ptr<UIWindow> window_;
};

TEST_F(TouchScreenTest, ATouchIsHitTestedWhereItBeginsAndKeepsThatViewAsItMoves) {
  addToPage(CGRectMake(0, 0, 100, 100), 2);
  auto hidden = addToPage(CGRectMake(100, 0, 100, 100), 3);
  hidden->hidden = true;
  auto inert = addToPage(CGRectMake(200, 0, 100, 100), 4);
  inert->userInteractionEnabled = false;
  auto glass = std::make_shared<SeeThrough>(CGRectMake(0, 200, 390, 100));
  glass->tag = 5;
  page_->view()->addSubview(glass);
  auto faded = addToPage(CGRectMake(0, 400, 100, 100), 6);
  // Not quite zero, yet faint enough that touches must pass through the view.
  faded->alpha = 0.005;

  const struct {
    const char* label;
    CGPoint at;
    long viewTag;
  } cases[] = {
      {"a plain subview", {50, 50}, 2},     {"a hidden view", {150, 50}, 1},
      {"interaction off", {250, 50}, 1},    {"a view that hits nothing", {50, 250}, 1},
      {"a transparent view", {50, 450}, 1}, {"the page itself", {300, 700}, 1},
  };
  // Each finger is lifted before the next case, so that one touch at a time is down. The views
  // that are passed over all give tag 1, the page behind them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto touch = down(c.at);
    ASSERT_TRUE(touch->touchView());
    EXPECT_EQ(touch->touchView()->tag, c.viewTag);
    TouchHardware::lift({touch});
  }

  auto finger = down({50, 50});
  // The finger ends far outside view 2 but still belongs to it, since the hit test is made only at
  // the start.
  TouchHardware::move({{finger, {{300, 700}, 0}}});
  EXPECT_EQ(finger->touchView()->tag, 2);
  EXPECT_EQ(finger->locationInView(page_->view().get()), (CGPoint{300, 700}));
  // With no view given, the location is in the window's coordinates; the page fills the window, so
  // both answers agree.
  EXPECT_EQ(finger->locationInView(nullptr), (CGPoint{300, 700}));
  // Cancelling reaches the catcher under the view the touch began on, and takes the finger off the
  // device's list.
  TouchHardware::cancel({finger});
  EXPECT_THAT(runner_->heard.back(), "cancelled 1 on 2");
  EXPECT_TRUE(device_.get<TouchHardware>().down.empty());
}

TEST_F(TouchScreenTest, EachPhaseTravelsThePageToThePresentingController) {
  addToPage(CGRectMake(0, 0, 100, 100), 2);
  auto finger = down({10, 10});
  TouchHardware::move({{finger, {{20, 20}, 0}}});
  TouchHardware::move({{finger, {{30, 30}, 0}}});
  TouchHardware::lift({finger});
  EXPECT_THAT(runner_->heard,
              ElementsAre("began 1 on 2", "moved 1 on 2", "moved 1 on 2", "ended 1 on 2"));
  EXPECT_EQ(finger->phase, UITouchPhase::Ended);
  // The pointer heard at the start is the one the test still holds, so state can be followed on
  // the touch itself.
  EXPECT_EQ(*runner_->sets.front().begin(), finger);  // one touch object from began to ended
}

TEST_F(TouchScreenTest, FingersPutDownTogetherComeInOneSetPerViewInTheOrderTheyWereLaid) {
  addToPage(CGRectMake(0, 0, 100, 100), 2);
  // The first and third fingers land on the page and the second on view 2. They make two sets, and
  // the page's comes first because its first finger was laid first.
  const auto fingers = TouchHardware::putDown({{{300, 300}, 0}, {{10, 10}, 0}, {{310, 300}, 0}});
  EXPECT_THAT(runner_->heard, ElementsAre("began 2 on 1", "began 1 on 2"));
  EXPECT_EQ(*runner_->sets[0].begin(), fingers[0]);  // the set's first is the first laid down
  // The device's own list is not grouped: it keeps all three in the order they were laid.
  EXPECT_EQ(device_.get<TouchHardware>().down, fingers);
  // Lifting one finger reports that one alone, and the other two stay down.
  TouchHardware::lift({fingers[2]});
  EXPECT_THAT(runner_->heard.back(), "ended 1 on 1");
  EXPECT_EQ(device_.get<TouchHardware>().down.size(), 2u);
}

TEST_F(TouchScreenTest, AButtonKeepsItsTouchesAndFiresWhenTheFingerLiftsInsideIt) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->frame = CGRectMake(100, 100, 100, 100);
  page_->view()->addSubview(button);
  int fired = 0;
  // The action counts the taps; the button takes the touches for itself, so the catcher behind it
  // must stay silent.
  button->addTarget({}, "icon:", [&](const UIButtonPtr&) { ++fired; });

  auto finger = down({150, 150});
  TouchHardware::move({{finger, {{160, 160}, 0}}});
  TouchHardware::lift({finger});
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(runner_->heard.empty());
}

TEST_F(TouchScreenTest, WhileAnAlertIsUpNoTouchReachesThePages) {
  // This touch begins on the page before the alert, so it shows that even a touch already under
  // way is cut off.
  auto before = down({10, 10});
  auto alert = UIAlertController::alertControllerWithTitle("Screen Touch", "Do you want to retry?",
                                                           UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle("Yes", UIAlertActionStyle::Default, nullptr));
  page_->presentViewController(alert, false);
  TouchHardware::move({{before, {{20, 20}, 0}}});
  auto during = down({200, 200});
  // Neither finger's end is heard: one began under the alert and the other lost its page when the
  // alert came up.
  TouchHardware::lift({during, before});
  EXPECT_THAT(runner_->heard, ElementsAre("began 1 on 1"));

  // The tap dismisses the alert and the queue finishes the dismissal; only then do new touches
  // reach the page again.
  ASSERT_TRUE(alert->tapAction("Yes"));
  queue_.runUntilIdle();
  TouchHardware::lift({down({30, 30})});
  EXPECT_THAT(runner_->heard, ElementsAre("began 1 on 1", "began 1 on 1", "ended 1 on 1"));
}

TEST_F(TouchScreenTest, ThePressReportsItsForceUpToAFullPressWhereTheScreenSensesForce) {
  const struct {
    const char* label;
    const char* machine;
    // Left empty, the machine's name decides the capability; a value here overrides it in either
    // direction.
    std::optional<UIForceTouchCapability> profile;
    UIForceTouchCapability reported;
    // The force applied, the force the touch should report and its maximum. A press of 9 is cut to
    // 480 / 72, about 6.67, and without the capability both results are 0.
    double force, seen, maximum;
  } cases[] = {
      {"an iPhone X", "iPhone10,3", {}, UIForceTouchCapability::Available, 3, 3, 480.0 / 72},
      {"a full press",
       "iPhone8,1",
       {},
       UIForceTouchCapability::Available,
       480.0 / 72,
       480.0 / 72,
       480.0 / 72},
      {"harder than full",
       "iPhone11,6",
       {},
       UIForceTouchCapability::Available,
       9,
       480.0 / 72,
       480.0 / 72},
      {"an iPhone 11", "iPhone12,1", {}, UIForceTouchCapability::Unavailable, 3, 0, 0},
      {"an iPhone XR", "iPhone11,8", {}, UIForceTouchCapability::Unavailable, 3, 0, 0},
      {"switched off", "iPhone10,3", UIForceTouchCapability::Unavailable,
       UIForceTouchCapability::Unavailable, 3, 0, 0},
      {"unknown", "iPhone10,3", UIForceTouchCapability::Unknown, UIForceTouchCapability::Unknown, 3,
       0, 0},
      {"given to an iPhone 13", "iPhone14,5", UIForceTouchCapability::Available,
       UIForceTouchCapability::Available, 1, 1, 480.0 / 72},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Both settings are written for every case, so an override from the one before is cleared by
    // an empty profile.
    currentDeviceInfo().machine = c.machine;
    device_.get<TouchHardware>().forceTouch = c.profile;
    EXPECT_EQ(page_->view()->traitCollection().forceTouchCapability, c.reported);
    // The finger starts at 0.5 and then changes force without moving, so the value checked comes
    // from the later report.
    auto finger = down({10, 10}, 0.5);
    TouchHardware::move({{finger, {{10, 10}, c.force}}});
    EXPECT_EQ(finger->force, c.seen);
    EXPECT_EQ(finger->maximumPossibleForce, c.maximum);
    TouchHardware::lift({finger});
  }
}

TEST_F(TouchScreenTest, AViewAnimationTakesEffectAtOnceAndCompletesAfterItsDuration) {
  auto spot = addToPage(CGRectMake(0, 0, 1, 1), 2);
  spot->setCenter({100, 200});
  std::vector<bool> completions;
  // New bounds keep the centre at (100, 200): half of 100 off each side gives an origin of (50,
  // 150). The frame has its final value when the call returns, and only the completion waits for
  // the 0.1 seconds.
  UIView::animateWithDuration_animations_completion(
      0.1, [&] { spot->setBounds(CGRectMake(0, 0, 100, 100)); },
      [&](bool finished) { completions.push_back(finished); });
  EXPECT_EQ(spot->frame, CGRectMake(50, 150, 100, 100));
  advanceMs(99);
  EXPECT_TRUE(completions.empty());
  advanceMs(1);
  EXPECT_THAT(completions, ElementsAre(true));
}

}  // namespace
}  // namespace dvz::uitest
