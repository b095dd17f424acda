// Screen Damage: the operator answers "Is screen of the device damaged?" with one of two check
// boxes and confirms the choice; a confirmed "Yes" (damaged) fails the test.
#include "core/screen_constants.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/runner_actions.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kUnchecked = "unchecked_";
const std::string kChecked = "checked_";

void showBox(UIButton& box, const std::string& image) {
  box.setImage(UIImage::imageNamed(image), UIControlStateNormal);
}

// One answer: the box and its caption side by side.
std::shared_ptr<UIStackView> answerRow(const std::shared_ptr<UIButton>& box,
                                       const std::string& caption) {
  // The boxes are members of the runner and are used again in each attempt, so an earlier check
  // mark has to be cleared.
  showBox(*box, kUnchecked);
  box->tintColor = UIColor::blackColor();
  box->contentMode = UIViewContentMode::Center;
  box->imageView()->contentMode = UIViewContentMode::ScaleAspectFit;
  auto label = std::make_shared<UILabel>(CGRectMake(0, 0, 24, 24));
  label->setText(caption);
  label->textColor = UIColor::blackColor();

  auto row = std::make_shared<UIStackView>();
  row->axis = UILayoutConstraintAxis::Horizontal;
  row->spacing = 2;
  row->addArrangedSubview(box);
  row->addArrangedSubview(label);
  row->translatesAutoresizingMaskIntoConstraints = false;
  box->translatesAutoresizingMaskIntoConstraints = false;
  label->translatesAutoresizingMaskIntoConstraints = false;
  // The box is pinned to the left edge and the caption to the right. In the 60 point row that
  // startScreenDamageTest sets, the 24 point box and the spacing of 2 leave 34 points for the
  // caption.
  NSLayoutConstraint::activateConstraints({
      box->widthAnchor().constraintEqualToConstant(24),
      box->heightAnchor().constraintEqualToConstant(24),
      box->leadingAnchor().constraintEqualToAnchor(row->leadingAnchor()),
      label->trailingAnchor().constraintEqualToAnchor(row->trailingAnchor()),
  });
  return row;
}

// The answers leave the page: the boxes, and every stack view lying on it with its rows.
void removeAnswers(ViewController& runner) {
  // The boxes outlive the stack views around them, so they are detached and can go into new rows
  // at the next start.
  runner.buttonOne->removeFromSuperview();
  runner.buttonTwo->removeFromSuperview();
  // No member keeps the outer stack view, so it is found by its type, and its two rows leave with
  // it. Another stack view placed directly on the page would be removed as well.
  for (const auto& view : runner.ManualViewController->view()->subviews()) {
    if (std::dynamic_pointer_cast<UIStackView>(view)) view->removeFromSuperview();
  }
}

}  // namespace

// Puts the two answers and the skip button on the page. From there a box tap runs through
// selectScreenDamageBox and confirmScreenDamage to finishScreenDamage, while the skip button ends
// the test directly.
void ViewController::startScreenDamageTest() {
  presentViewController(ManualViewController, true);
  titlelabelTest->setText("Screen Damage");
  discriptionLabel->setText("Is screen of the device damaged?");

  // The boxes keep their targets between attempts; the selector names the registration, so a
  // restart does not make one tap act twice.
  addRunnerTarget(*this, *buttonOne, "buttonYesScreenDamageWithSender:",
                  [](ViewController& r, UIButton& box) { r.buttonYesScreenDamageWithSender(box); });
  addRunnerTarget(*this, *buttonTwo, "buttonNoScreenDamageWithSender:",
                  [](ViewController& r, UIButton& box) { r.buttonNoScreenDamageWithSender(box); });

  auto page = ManualViewController->view();
  auto yes = answerRow(buttonOne, "Yes");
  auto no = answerRow(buttonTwo, "No");
  auto answers = std::make_shared<UIStackView>();
  answers->axis = UILayoutConstraintAxis::Horizontal;
  answers->spacing = modelIsIPad() ? 200 : 100;
  page->addSubview(answers);
  answers->translatesAutoresizingMaskIntoConstraints = false;
  answers->addArrangedSubview(yes);
  answers->addArrangedSubview(no);
  // The width is left to the content: 60 + 100 + 60 = 220 points, or 320 with the wider iPad
  // spacing.
  NSLayoutConstraint::activateConstraints({
      answers->centerXAnchor().constraintEqualToAnchor(page->centerXAnchor()),
      answers->centerYAnchor().constraintEqualToAnchor(page->centerYAnchor()),
      answers->heightAnchor().constraintEqualToConstant(24),
      yes->widthAnchor().constraintEqualToConstant(60),
      no->widthAnchor().constraintEqualToConstant(60),
  });

  auto skip = makeSkipButton();
  addRunnerTarget(*this, *skip,
                  "skipScreenDamageWithSender:", [](ViewController& r, UIButton& sender) {
                    r.skipScreenDamageWithSender(sender);
                  });
  page->addSubview(skip);
  tempUiButton = skip;

  UIApplication::sharedApplication().idleTimerDisabled = true;
  // selectScreenDamageBox ignores taps while bTap is set, so it must be clear before the first
  // one.
  bTap = false;
}

// The pulse starts in the theme's blue and ends in the view's present background colour. Only the
// layer is animated, so the view's own colour stays as it was.
void ViewController::colorPulse(UIView& view) {
  auto pulse = CABasicAnimation::animationWithKeyPath("backgroundColor");
  pulse->fromValue = themeBlue();
  pulse->toValue = view.backgroundColor;
  pulse->duration = 0.25;
  addLayerAnimation(view, pulse, "ColorPulse");
}

void ViewController::buttonYesScreenDamageWithSender(UIButton&) { selectScreenDamageBox(true); }

void ViewController::buttonNoScreenDamageWithSender(UIButton&) { selectScreenDamageBox(false); }

// Marks the tapped box and asks for confirmation. bTap stays set until the operator chooses to
// change the selection or the result is recorded.
void ViewController::selectScreenDamageBox(bool damaged) {
  // One selection at a time: a second box tap before its confirmation would ask twice.
  if (bTap) return;
  bTap = true;
  UIButton& tapped = damaged ? *buttonOne : *buttonTwo;
  UIButton& other = damaged ? *buttonTwo : *buttonOne;
  colorPulse(tapped);
  // The skip button is hidden so that it cannot end the attempt while the confirmation is on its
  // way.
  tempUiButton->hidden = true;
  showBox(tapped, kChecked);
  tapped.tintColor = themeBlue();
  showBox(other, kUnchecked);
  other.tintColor = UIColor::blackColor();
  // The pulse lasts 250 ms, so the alert comes up about 100 ms after it has finished.
  afterInAttempt(milliseconds(350),
                 [damaged](ViewController& r) { r.confirmScreenDamage(damaged); });
}

// "Yes" here means that the operator wants to change the selection, not that the screen is
// damaged. "No" confirms the choice carried in `damaged`, which decides the verdict.
void ViewController::confirmScreenDamage(bool damaged) {
  auto alert = makeAttemptAlert(
      *this, "Do you want to change the selection?", "",
      {{"Yes",
        [](ViewController& r) {
          // This frees the boxes for a new tap; the attempt goes on and nothing has been recorded
          // yet.
          r.bTap = false;
          showBox(*r.buttonOne, kUnchecked);
          showBox(*r.buttonTwo, kUnchecked);
          r.tempUiButton->hidden = false;
        }},
       {"No", [damaged](ViewController& r) {
          if (damaged)
            return r.finishScreenDamage("*%Hello#Screen Damage#fail#%*", "M_Screen Damage#Fail");
          r.finishScreenDamage("*%Hello#Screen Damage#pass#%*", "M_Screen Damage#Pass");
        }}});
  // The runner is already presenting this page, and UIKit lets only the topmost controller
  // present, so the alert comes from the page.
  ManualViewController->presentViewController(alert, true);
}

// Ends the attempt first, so that the result is recorded once. The answers leave and the page is
// dismissed before startNextTest, because other tests use the same ManualViewController and would
// otherwise find the stack views on it.
void ViewController::finishScreenDamage(const std::string& message, const std::string& record) {
  if (!endAttempt()) return;
  bTap = false;
  tempUiButton->removeFromSuperview();
  removeAnswers(*this);
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage(message);
  TestResult.push_back(record);
  startNextTest();
}

void ViewController::skipScreenDamageWithSender(UIButton& sender) {
  // A tap that arrives after the attempt has ended must neither record a skip nor start another
  // test.
  if (!endAttempt()) return;
  sender.hidden = true;
  sender.removeFromSuperview();
  tempUiButton->removeFromSuperview();
  removeAnswers(*this);
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back("M_Screen Damage#Skip");
  sendMessage("*%Hello#Screen Damage#Skip#%*");
  startNextTest();
}

}  // namespace dvz
