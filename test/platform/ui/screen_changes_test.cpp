// The UI model counts every change that the text rendering of the screen can show, so that those
// who look at the screen look only when the count moved. A change it missed would leave a wait
// blind to what the screen shows.
#include "platform/ui/screen_changes.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/privacy/permission_prompts.h"
#include "platform/ui/activity_indicator.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/switch.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

// Puts one view of each kind in a row of its own, so that a change to any of them alters the text.
// The members are built before the constructor's body, which can therefore place them at once.
class ScreenChangesTest : public UITest {
 protected:
  ScreenChangesTest() {
    // The image cases look this name up later.
    UIImage::registerAssetName("quellmarlog");
    window_ = show(root_);
    place(label, 100);
    label->setText("Hello");
    place(button, 150);
    button->setTitle("Go", UIControlStateNormal);
    place(image, 200);
    place(progress, 250);
    place(slider, 300);
    place(toggle, 350);
    place(spinner, 400);
    // Work left over from building the screen must finish here, or it would move the count during
    // the first case.
    queue_.runUntilIdle();
  }
  // Sets the frame before the view joins the tree; each caller gives a different `y`, 50 apart for
  // views 30 high, so no rows overlap.
  void place(const UIViewPtr& view, double y) {
    view->frame = CGRectMake(20, y, 200, 30);
    root_->view()->addSubview(view);
  }
  // The operator's whole screen: the application's, the device's brightness and the prompts.
  static std::string screen() {
    // `renderScreen` gives only the application's part, so brightness and the titles of waiting
    // prompts are appended for the cases that change them.
    std::string out = renderScreen() + std::to_string(UIScreen::mainScreen().brightness()) + "\n";
    for (const auto& prompt : PermissionPrompts::allPending()) out += prompt.title + "\n";
    return out;
  }

  std::shared_ptr<UIViewController> root_ = std::make_shared<UIViewController>();
  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UILabel> label = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> button = UIButton::buttonWithType(UIButtonType::System);
  std::shared_ptr<UIImageView> image = std::make_shared<UIImageView>();
  std::shared_ptr<UIProgressView> progress = std::make_shared<UIProgressView>();
  std::shared_ptr<UISlider> slider = std::make_shared<UISlider>();
  std::shared_ptr<UISwitch> toggle = std::make_shared<UISwitch>();
  std::shared_ptr<UIActivityIndicatorView> spinner = std::make_shared<UIActivityIndicatorView>();
};

TEST_F(ScreenChangesTest, EveryChangeTheScreenShowsMovesTheCountAndSettingTheSameValueDoesNot) {
  // Each case is one action and whether it should change what `screen` returns.
  struct Case {
    const char* name;
    std::function<void()> act;
    bool shows;  // the rendering changes
  };
  const auto logo = UIImage::imageNamed("quellmarlog");
  // The order matters, since each action starts from the state the one before left. The second
  // "Bye" is a non-change only because the first has run, and the button must be removed before
  // adding it back can show.
  const Case cases[] = {
      {"a label's new text", [&] { label->setText("Bye"); }, true},
      {"a label's same text", [&] { label->setText("Bye"); }, false},
      {"a hidden label", [&] { label->hidden = true; }, true},
      {"hidden again", [&] { label->hidden = true; }, false},
      {"shown again", [&] { label->hidden = false; }, true},
      {"transparent", [&] { label->alpha = 0.0; }, true},
      {"opaque", [&] { label->alpha = 1.0; }, true},
      {"a button's title", [&] { button->setTitle("Stop", UIControlStateNormal); }, true},
      {"a disabled button", [&] { button->enabled = false; }, true},
      {"an image", [&] { image->image = logo; }, true},
      {"the same image", [&] { image->image = logo; }, false},
      {"a progress value", [&] { progress->setProgress(0.5f, false); }, true},
      {"the same progress", [&] { progress->setProgress(0.5f, false); }, false},
      {"a slider value", [&] { slider->setValue(0.3f, false); }, true},
      {"a switch set", [&] { toggle->setOn(true, false); }, true},
      {"a switch flipped", [&] { toggle->setOnByUser(false); }, true},
      {"a spinner started", [&] { spinner->startAnimating(); }, true},
      {"a spinner stopped", [&] { spinner->stopAnimating(); }, true},
      {"a view removed", [&] { button->removeFromSuperview(); }, true},
      {"a view added", [&] { root_->view()->addSubview(button); }, true},
      {"an alert presented",
       [&] {
         auto alert = UIAlertController::alertControllerWithTitle("Sure?", "Really?",
                                                                  UIAlertControllerStyle::Alert);
         alert->addAction(UIAlertAction::actionWithTitle("OK", UIAlertActionStyle::Default, {}));
         root_->presentViewController(alert, false);
       },
       true},
      {"the alert dismissed", [&] { root_->dismissViewControllerAnimated(false); }, true},
      {"a prompt up", [&] { PermissionPrompts::ask(PermissionKind::Camera,
                                                    PermissionAnswer::Operator, {}); },
       true},
      {"the prompt answered", [&] { PermissionPrompts::answer(true); }, true},
      {"the screen's brightness", [&] { UIScreen::mainScreen().setBrightness(0.2); }, true},
      {"the same brightness", [&] { UIScreen::mainScreen().setBrightness(0.2); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is taken before the count, so that layout work done by this rendering is not
    // charged to the action.
    const std::string before = screen();
    const std::uint64_t count = screenChangeCount();
    c.act();
    // Changes that arrive in a later task, such as the end of a presentation, must land before the
    // comparison.
    queue_.runUntilIdle();
    // This tests the table's own claim: a case marked wrongly fails here, whatever the count does.
    EXPECT_EQ(screen() != before, c.shows) << screen();
    if (c.shows) {
      // Only a rise is asked for, because one action may change several shown values.
      EXPECT_GT(screenChangeCount(), count);
    } else {
      // Nothing may have moved, and that includes the rendering just above: drawing the screen
      // must not itself count as a change.
      EXPECT_EQ(screenChangeCount(), count);
    }
  }
}

// Tests the wrapper alone, without a window: assigning an equal value is free, and a different one
// adds exactly one to the count.
TEST(ShownField, ReadsAsItsValueAndCountsOnlyRealChanges) {
  Shown<double> alpha = 1.0;
  Shown<std::shared_ptr<int>> pointer;
  // Taken after both fields are built, so their construction does not matter to the checks.
  const std::uint64_t count = screenChangeCount();
  alpha = 1.0;
  // A default-constructed pointer is already null, so this is an assignment of the same value.
  pointer = nullptr;
  EXPECT_EQ(screenChangeCount(), count);
  alpha = 0.5;
  EXPECT_EQ(screenChangeCount(), count + 1);
  // The comparisons use the field directly, with no call to unwrap it, as code that treats it like
  // a plain value would.
  EXPECT_TRUE(alpha == 0.5);
  EXPECT_TRUE(alpha != 1);
  EXPECT_LT(alpha, 1.0);
  pointer = std::make_shared<int>(7);
  EXPECT_EQ(*pointer.get(), 7);
  EXPECT_TRUE(pointer);
  EXPECT_FALSE(pointer == nullptr);
}

}  // namespace
}  // namespace dvz::uitest
