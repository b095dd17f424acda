// Force Touch: on the models with 3D Touch, a blue circle shrinks as the finger presses harder, and
// a press at the sensor's full force within a 10 s countdown passes. When the countdown runs out
// the test offers a retry, and "No" fails it. Every other model reports "NA".
#include "core/device_model.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/touch_tests.h"
#include "platform/device/device_info.h"
#include "platform/device/model_parts.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/system_sound.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// Runs a press test that a countdown and the finger compete to end. startForceTouchTest either
// reports "NA" or puts up the circle and starts _3DTouchTimer, which books its own next tick under
// kTick. While bTouch3D is true, touchesMoved_withEvent feeds trackForcePress and
// touchesEnded_withEvent feeds resetForceCircle. Pass, skip and timeout each cancel kTick and
// clear bTouch3D before the result is reported, so that neither ticks nor touches disturb the
// outcome. The circle and its label are the runner's own views, used again by the next run, so
// each ending also takes them off the page.
constexpr const char* kTick = "_3DTouchTimer";
constexpr std::int64_t kCountdownSeconds = 10;
constexpr double kRestDiameter = 200;
// The force these models report for a full press (480 / 72).
constexpr double kFullForce = 6.666666666666667;

// The circle, `diameter` across, in the middle of the screen.
void sizeCircle(UIView& circle, double diameter) {
  // Centred by the screen's size: on a 390 x 844 screen a circle 200 across starts at (95, 322).
  circle.frame = CGRectMake((screenWidth() - diameter) / 2, (screenHeight() - diameter) / 2,
                            diameter, diameter);
  // Half the side makes the square frame a circle, so the radius has to follow every change of
  // size.
  circle.layer().cornerRadius = diameter / 2;
}

// The label inside the circle, pinned to its centre and size.
void putLabelInCircle(ViewController& runner, const std::string& text, double fontSize) {
  auto& label = runner.circle_label;
  auto& circle = runner.circleView;
  circle->addSubview(label);
  label->translatesAutoresizingMaskIntoConstraints = false;
  // The label must already be in the circle here, because constraints need a common ancestor when
  // they are activated. The autoresizing mask is off so that it adds no constraints that conflict
  // with these four.
  NSLayoutConstraint::activateConstraints({
      label->centerXAnchor().constraintEqualToAnchor(circle->centerXAnchor()),
      label->centerYAnchor().constraintEqualToAnchor(circle->centerYAnchor()),
      label->widthAnchor().constraintEqualToAnchor(circle->widthAnchor()),
      label->heightAnchor().constraintEqualToAnchor(circle->heightAnchor()),
  });
  label->font = UIFont::systemFontOfSize(fontSize);
  label->setText(text);
}

// The label taken out of the circle, its pins with it.
void takeLabelOutOfCircle(ViewController& runner) {
  NSLayoutConstraint::deactivateConstraints(runner.circle_label->constraints());
  runner.circle_label->removeFromSuperview();
}

// Judges by the first touch of the set only. The empty check comes first because begin() of an
// empty set must not be dereferenced.
bool pressIsOnCircle(const ViewController& runner, const UITouchSet& touches) {
  return !touches.empty() && (*touches.begin())->touchView() == runner.circleView;
}

}  // namespace

bool ViewController::has3DTouch() { return modelHas3DTouch(modelName()); }

void ViewController::startForceTouchTest() {
  if (!has3DTouch()) {
    titlelabelTest->setText(kForceTouchTitle);
    discriptionLabel->setText("Force Touch is not available in this device.");
    std::weak_ptr<ViewController> weak =
        std::static_pointer_cast<ViewController>(shared_from_this());
    const std::uint64_t attempt = currentAttempt();
    // The report waits until the page is up, so the operator can read the text. By then the runner
    // may be gone or another attempt running, hence the weak pointer and the attempt check.
    presentViewController(ManualViewController, true, [weak, attempt] {
      auto runner = weak.lock();
      if (runner && runner->isCurrentAttempt(attempt)) runner->reportForceTouchNotAvailable();
    });
    return;
  }

  // Opens the way for moves and lifts in the touch dispatch, which ignores them for this test
  // while the flag is false.
  bTouch3D = true;
  // A pass switches interaction off, so a later run has to switch it on again or no touch would
  // land on the circle.
  circleView->userInteractionEnabled = true;
  sizeCircle(*circleView, kRestDiameter);
  circleView->backgroundColor = themeBlue();
  auto page = ManualViewController->view();
  page->addSubview(circleView);
  presentViewController(ManualViewController, true);
  // Also routes the touches: the dispatch compares this label's text with kForceTouchTitle, so the
  // two must stay identical.
  titlelabelTest->setText(kForceTouchTitle);
  discriptionLabel->setText("Press harder below circle to test Force Touch.");

  addSkipButtonToPage("skipForceTouchTestWithSender:",
                      &ViewController::skipForceTouchTestWithSender);

  counter = kCountdownSeconds;
  Countlabelinfo->hidden = false;
  page->addSubview(Countlabelinfo);
  const double top =
      titlelabelTest->bounds().height() + discriptionLabel->bounds().height() + topInset() + 52;
  Countlabelinfo->frame = CGRectMake((screenWidth() - 150) / 2, top, 150, 30);
  Countlabelinfo->textColor = themeBlue();
  Countlabelinfo->backgroundColor = UIColor::clearColor();
  Countlabelinfo->textAlignment = NSTextAlignment::Center;
  Countlabelinfo->font = UIFont::systemFontOfSize(discriptionLabel->font.pointSize() - 2);
  // The first tick runs at once and shows 10; the one that shows 0 comes ten seconds later.
  _3DTouchTimer();

  circle_label->backgroundColor = UIColor::clearColor();
  circle_label->textColor = UIColor::whiteColor();
  circle_label->textAlignment = NSTextAlignment::Center;
  putLabelInCircle(*this, "Press", 20);
}

void ViewController::reportForceTouchNotAvailable() {
  TestResult.push_back("M_" + kForceTouchTitle + "#NA");
  ptMan->sendObject(hostMessage(kForceTouchTitle, "NA"), hostMessageFrameType);
  // The result is already recorded and sent; the two seconds only keep the text on screen before
  // the run moves on.
  afterInAttempt(milliseconds(2000),
                 [](ViewController& runner) { runner.finishManualTest(nullptr); });
}

void ViewController::_3DTouchTimer() {
  Countlabelinfo->setText("Time Remaining: " + std::to_string(counter));
  // The next tick is booked before the counter is checked, so the branch below has to cancel it
  // when time is up.
  performInAttempt(kTick, seconds(1.0), &ViewController::_3DTouchTimer);
  if (counter < 1) {
    tempUiButton->removeFromSuperview();
    MainQueue::main().cancelPreviousPerformRequests(this, kTick);
    Countlabelinfo->setText("");
    Countlabelinfo->removeFromSuperview();
    discriptionLabel->setText("");
    counter = 0;
    // Stops further presses from repainting the red circle or passing the test after time has run
    // out.
    bTouch3D = false;
    circleView->backgroundColor = UIColor::systemRedColor();
    circle_label->font = UIFont::systemFontOfSize(80);
    circle_label->setText("X");
    // The red "X" stays for 2.5 s before the page closes and the question comes up.
    afterInAttempt(milliseconds(2500), [](ViewController& runner) { runner.askForceTouchRetry(); });
  }
  --counter;
}

void ViewController::askForceTouchRetry() {
  takeLabelOutOfCircle(*this);
  circleView->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  auto prompt = makeRetryAlert(
      kForceTouchTitle, [](ViewController& runner) { runner.restartCurrentTest(); },
      [](ViewController& runner) {
        runner.reportManualResultAndContinue(RecordFirst{}, "M_" + kForceTouchTitle + "#Fail",
                                             hostMessage(kForceTouchTitle, "Fail"));
      });
  presentViewController(prompt, true);
}

// Called for each move of the finger. The text leaves the circle while it is pressed and comes
// back as a check mark on a pass, or as "Press Harder" when the finger lifts.
void ViewController::trackForcePress(const UITouchSet& touches) {
  if (!pressIsOnCircle(*this, touches)) return;
  takeLabelOutOfCircle(*this);
  if (view()->traitCollection().forceTouchCapability != UIForceTouchCapability::Available) return;
  for (const auto& touch : touches) {
    circleView->backgroundColor = themeBlue();
    // Force as a percentage of a full press: 3.33 gives about 50.
    const double percent = touch->force * 100 / kFullForce;
    if (percent == 100) {
      tempUiButton->removeFromSuperview();
      putLabelInCircle(*this, "\u2713", 80);
      AudioServicesPlayAlertSound(kSystemSoundID_Vibrate);
      sizeCircle(*circleView, kRestDiameter);
      circleView->backgroundColor = UIColor(0, 0.8, 0, 1);
      circleView->userInteractionEnabled = false;
      // Cleared before the finger lifts; otherwise resetForceCircle would replace the check mark
      // with "Press Harder".
      bTouch3D = false;
      MainQueue::main().cancelPreviousPerformRequests(this, kTick);
      counter = 0;
      discriptionLabel->setText("");
      Countlabelinfo->removeFromSuperview();
      ptMan->sendObject(hostMessage(kForceTouchTitle, "Pass"), hostMessageFrameType);
      TestResult.push_back("M_" + kForceTouchTitle + "#Pass");
      // The pass is sent and recorded above, without waiting; only the clean-up and the next test
      // wait the three seconds.
      afterInAttempt(milliseconds(3000),
                     [](ViewController& runner) { runner.finishForceTouchPass(); });
      return;
    }
    // Shrinks by half a point per percent: 50 percent gives 200 - 25 = 175, and the circle nears
    // 150 towards full force.
    sizeCircle(*circleView, kRestDiameter - percent / 2);
  }
}

void ViewController::finishForceTouchPass() {
  takeLabelOutOfCircle(*this);
  circleView->removeFromSuperview();
  finishManualTest(nullptr);
}

// A lift short of full force is no failure: the circle returns to its resting size in orange, and
// the countdown goes on.
void ViewController::resetForceCircle(const UITouchSet& touches) {
  if (!pressIsOnCircle(*this, touches)) return;
  tempUiButton->removeFromSuperview();
  sizeCircle(*circleView, kRestDiameter);
  circleView->backgroundColor = UIColor(1, 0.5, 0, 1);
  putLabelInCircle(*this, "Press Harder", 20);
}

// The tick is cancelled first, so the countdown cannot reach its timeout branch once the operator
// has skipped.
void ViewController::skipForceTouchTestWithSender(UIButton& sender) {
  MainQueue::main().cancelPreviousPerformRequests(this, kTick);
  const auto keep = sender.shared_from_this();  // the page may hold the button's last reference
  sender.removeFromSuperview();
  sender.hidden = true;
  Countlabelinfo->setText("");
  Countlabelinfo->removeFromSuperview();
  discriptionLabel->setText("");
  counter = 0;
  bTouch3D = false;
  takeLabelOutOfCircle(*this);
  circleView->removeFromSuperview();
  finishTestWithStatusImage(nullptr, hostMessage(kForceTouchTitle, "skip"),
                            "M_" + kForceTouchTitle + "#Skip");
}

}  // namespace dvz
