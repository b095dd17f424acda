// Pinch Zoom: the operator has five seconds to spread the centre picture of a framed square with
// two fingers until it is at least 200 x 200 points, which passes the test at once. Otherwise
// "Fail" shows and the operator may try again.
#include <cmath>

#include "core/view_controller.h"
#include "diagnostics/camera_display/pinch_zoom_view.h"
#include "diagnostics/camera_display/runner_actions.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/system_sound.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// The time-out is queued and cancelled under this same key.
const std::string kEndPinchZoom = "endPinchZoom";
constexpr Duration kPinchTime = milliseconds(5000);
// The centre view starts at 100 x 100 points, so a pass needs a total scale of 2.
constexpr double kPassSide = 200;

// The centre view and the framed square leave the page.
void removePinchViews(const std::shared_ptr<PinchZoomView>& view) {
  if (!view) return;
  if (auto center = view->centerView()) center->removeFromSuperview();
  view->removeFromSuperview();
}

}  // namespace

// Sets up the page and the time-out, after which the attempt has three ways on:
// pinchGestureActionWithSender passes it, buttonActionSKipPinchZoomWithSender skips it, or
// endPinchZoom reports the time-out and offers a retry.
void ViewController::startPinchZoomTest() {
  const auto top = loadNibNamed("PinchZoomView", nullptr);
  // An empty nib or a first view of another class both give null, which the rest of the test
  // tolerates.
  pinchView = top.empty() ? nullptr : std::dynamic_pointer_cast<PinchZoomView>(top.front());
  auto page = ManualViewController->view();
  // Without its view the test cannot be pinched; it then ends through its time-out.
  if (pinchView) {
    page->addSubview(pinchView);
    // Otherwise the constraints made from the autoresizing mask would conflict with those
    // activated next.
    pinchView->translatesAutoresizingMaskIntoConstraints = false;
    NSLayoutConstraint::activateConstraints({
        pinchView->widthAnchor().constraintEqualToConstant(300),
        pinchView->heightAnchor().constraintEqualToConstant(300),
        pinchView->centerXAnchor().constraintEqualToAnchor(page->centerXAnchor()),
        pinchView->centerYAnchor().constraintEqualToAnchor(page->centerYAnchor()),
    });
    // Called directly because PinchZoomView draws its border in this method.
    pinchView->updateConstraints();
  }
  bTap = false;
  UIApplication::sharedApplication().idleTimerDisabled = true;

  auto skip = makeSkipButton();
  addRunnerTarget(*this, *skip,
                  "buttonActionSKipPinchZoomWithSender:", [](ViewController& r, UIButton& sender) {
                    r.buttonActionSKipPinchZoomWithSender(sender);
                  });
  tempUiButton = skip;
  page->addSubview(skip);

  presentViewController(ManualViewController, true);
  titlelabelTest->setText("Pinch Zoom");
  discriptionLabel->setText("Touch two fingers on image and move them apart.");

  pinchGesture = std::make_shared<UIPinchGestureRecognizer>();
  // The runner owns the recogniser, so a strong pointer in its action would keep both alive in a
  // cycle.
  std::weak_ptr<ViewController> weak = self();
  pinchGesture->addTarget(
      weak,
      "pinchGestureActionWithSender:", [weak](const std::shared_ptr<UIGestureRecognizer>& sender) {
        auto r = weak.lock();
        auto pinch = std::dynamic_pointer_cast<UIPinchGestureRecognizer>(sender);
        if (r && pinch) r->pinchGestureActionWithSender(*pinch);
      });
  // The recogniser sits on the centre view and not on the square, so sender.view() in the action
  // is the very view to be scaled.
  if (auto center = pinchView ? pinchView->centerView() : nullptr) {
    center->addGestureRecognizer(pinchGesture);
  }

  performInAttempt(kEndPinchZoom, kPinchTime, &ViewController::endPinchZoom);
}

// Scales the centre view step by step and passes the test once it is large enough. With the scale
// set back to 1 each time, steps of 1.5 and 1.4 take the side from 100 to 150 and then 210, a
// pass. Without the reset the second call would see the running total 2.1 and make it 315.
void ViewController::pinchGestureActionWithSender(UIPinchGestureRecognizer& sender) {
  tempUiButton->removeFromSuperview();  // once pinching, the test ends by a pass or its time-out
  // endPinchZoom clears pinchGesture while the recogniser may still be attached to the centre
  // view; its late calls stop here.
  if (!pinchView || !pinchGesture) return;
  if (sender.state != UIGestureRecognizerState::Began &&
      sender.state != UIGestureRecognizerState::Changed) {
    return;
  }
  const auto center = sender.view();
  if (center) {
    center->setTransform(CGAffineTransformScale(center->transform(), sender.scale, sender.scale));
  }
  sender.scale = 1;  // each call applies only the change since the previous one

  // The frame takes in the transform while the bounds stay 100 x 100, so the frame is what shows
  // the spread size. Both sides must reach the limit: 199.9 rounds down to 199 and is not enough.
  if (!center || std::floor(center->frame.size.width) < kPassSide ||
      std::floor(center->frame.size.height) < kPassSide) {
    return;
  }
  // The attempt is ended before anything is recorded, so a refusal here leaves no second result.
  if (!endAttempt()) return;
  MainQueue::main().cancelPreviousPerformRequests(this, kEndPinchZoom);
  discriptionLabel->setText("Test Pass");
  // Pinches that go on while "Test Pass" shows must not scale the picture or come back to this
  // code.
  center->removeGestureRecognizer(pinchGesture);
  AudioServicesPlayAlertSound(kSystemSoundID_Vibrate);
  sendMessage("*%Hello#Pinch Zoom#Pass#%*");
  TestResult.push_back("M_Pinch Zoom#Pass");

  // The result stands; the page shows it three seconds longer, then the chain goes on.
  auto runner = self();
  auto view = pinchView;
  // Plain dispatchAfter is used because the attempt is already over. The strong pointers keep the
  // runner and the view alive until the steps have run, at 2.5 s and 3 s.
  dispatchAfter(milliseconds(2500), [runner, view] {
    removePinchViews(view);
    dispatchAfter(milliseconds(500), [runner] {
      runner->pinchView = nullptr;
      runner->pinchGesture = nullptr;
      runner->ManualViewController->dismissViewControllerAnimated(true);
      runner->startNextTest();
    });
  });
}

// The time-out does not end the attempt: "Fail" shows after half a second and the alert comes half
// a second later, still within it. Only the answer "No" ends it and records the failure, so a
// retry leaves no "Fail" behind.
void ViewController::endPinchZoom() {
  tempUiButton->removeFromSuperview();
  pinchGesture = nullptr;  // from now on pinches change nothing
  afterInAttempt(milliseconds(500), [](ViewController& r) {
    r.discriptionLabel->setText("Fail");
    removePinchViews(r.pinchView);
    r.afterInAttempt(milliseconds(500), [](ViewController& later) {
      later.ManualViewController->dismissViewControllerAnimated(true);
      auto alert = makeAttemptAlert(later, "Pinch Zoom", "Do you want to retry?",
                                    {{"Yes",
                                      [](ViewController& v) {
                                        // The retry loads a new square and makes a new recogniser,
                                        // so the old ones are let go first.
                                        v.pinchView = nullptr;
                                        v.pinchGesture = nullptr;
                                        v.restartCurrentTest();
                                      }},
                                     {"No", [](ViewController& v) {
                                        if (!v.endAttempt()) return;
                                        v.bTap = false;
                                        v.pinchView = nullptr;
                                        v.pinchGesture = nullptr;
                                        v.sendMessage("*%Hello#Pinch Zoom#Fail#%*");
                                        v.TestResult.push_back("M_Pinch Zoom#Fail");
                                        v.startNextTest();
                                      }}});
      later.presentViewController(alert, true);
    });
  });
}

void ViewController::buttonActionSKipPinchZoomWithSender(UIButton& sender) {
  if (!endAttempt()) return;
  // The attempt ended before its five seconds were up, so the time-out is still queued.
  MainQueue::main().cancelPreviousPerformRequests(this, kEndPinchZoom);
  // bRetap makes startMultitouchTest leave out its introduction; a skip is no retry, so the mark
  // is dropped before moving on.
  bRetap = false;
  sender.hidden = true;
  sender.removeFromSuperview();
  // This has to come before pinchView is cleared, as the views are reached through it.
  removePinchViews(pinchView);
  bTap = false;
  pinchView = nullptr;
  pinchGesture = nullptr;
  TestResult.push_back("M_Pinch Zoom#Skip");
  sendMessage("*%Hello#Pinch Zoom#Skip#%*");
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

}  // namespace dvz
