// Multitouch: after its introductory page, a white full-screen page shows for 5 s with a black spot
// under every finger that follows the finger; then the operator says whether multitouch works.
#include "core/main_skip_button.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/touch_tests.h"
#include "diagnostics/camera_display/touch_views.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/uikit.h"

namespace dvz {

// On a first run this only shows the introduction page, and a tap on the icon continues in
// buttonActionMultitouchWithSender. With bRetap set it skips that page and calls the same handler
// itself, so both ways share one path to the spot page.
void ViewController::startMultitouchTest() {
  auto icon = makeIconButton("multitouch120");
  std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
  icon->addTarget(
      weak, "buttonActionMultitouchWithSender:", [weak](const std::shared_ptr<UIButton>& sender) {
        if (auto runner = weak.lock()) runner->buttonActionMultitouchWithSender(*sender);
      });
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  // A retry shows the spot page at once. It names the page too, so that the touches come here
  // even when the test before left another title.
  titlelabelTest->setText(kMultitouchTitle);
  if (!bRetap) {
    presentViewController(ManualViewController, true);
    discriptionLabel->setAttributedText(*makeTapIconDescription(
        kMultitouchTitle, true, "\n\nPlace two or more fingers on the next screen."));
    auto skip = makeMainSkipButton(icon, kMultitouchTitle);
    ManualViewController->view()->addSubview(skip);
    tempUiButton = skip;
    return;
  }
  // Spots whose touches never reached removeTouchSpots would otherwise still lie on the page in
  // the new attempt.
  for (const auto& spot : multiTouchVC->view()->subviews()) spot->removeFromSuperview();
  buttonActionMultitouchWithSender(*icon);
}

void ViewController::buttonActionMultitouchWithSender(UIButton& sender) {
  sender.hidden = true;
  tempUiButton->hidden = true;
  // A retry sets no new tempUiButton, so this acts on whatever button the member already holds; it
  // must not be null.
  tempUiButton->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  auto page = multiTouchVC->view();
  // UIKit delivers only the first finger to a view unless this is set, and then no second spot
  // could appear.
  page->multipleTouchEnabled = true;
  multiTouchVC->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  page->backgroundColor = UIColor::whiteColor();
  presentViewController(multiTouchVC, true);
  counter = 0;
  // The five seconds count from the request to present, so the transition uses up part of them.
  afterInAttempt(milliseconds(5000), [](ViewController& runner) { runner.closeMultitouchPage(); });
}

void ViewController::closeMultitouchPage() {
  std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(shared_from_this());
  // The question waits for the end of the dismissal, because UIKit refuses to present from a
  // controller that is still presenting another.
  multiTouchVC->dismissViewControllerAnimated(true, [weak] {
    auto runner = weak.lock();
    if (!runner) return;
    runner->afterInAttempt(Duration(0), [](ViewController& r) { r.askMultitouchVerdict(); });
  });
}

void ViewController::askMultitouchVerdict() {
  presentViewController(
      makeVerdictAlert(kMultitouchTitle, "Is multitouch working?", kMultitouchTitle), true);
}

// touchcount counts the touches begun since the last lift, not the fingers now down. From zero,
// two fingers landing one after the other give 1 and then 2, and the second call sets bMulti.
void ViewController::addTouchSpots(const UITouchSet& touches) {
  touchcount += static_cast<std::int64_t>(touches.size());
  for (const auto& touch : touches) {
    auto spot = std::make_shared<TouchSpotView>(CGRectZero);
    spot->setBounds(CGRectMake(0, 0, 1, 1));
    // A null view gives window coordinates, which match the page's own because the page fills the
    // screen.
    spot->setCenter(touch->locationInView(nullptr));
    multiTouchVC->view()->addSubview(spot);
    // Changing the bounds keeps the centre, so the spot grows evenly around the finger.
    UIView::animateWithDuration_animations(0.1,
                                           [spot] { spot->setBounds(CGRectMake(0, 0, 100, 100)); });
    // UIKit keeps one UITouch object from touch-down to lift, so its address leads the move and
    // remove calls to the right spot.
    touchViews[touch.get()] = spot;
  }
  bMulti = touchcount > 1;
}

void ViewController::moveTouchSpots(const UITouchSet& touches) {
  for (const auto& touch : touches) {
    const CGPoint at = touch->locationInView(multiTouchVC->view().get());
    if (auto it = touchViews.find(touch.get()); it != touchViews.end()) it->second->setCenter(at);
  }
}

void ViewController::removeTouchSpots(const UITouchSet& touches) {
  for (const auto& touch : touches) {
    if (auto it = touchViews.find(touch.get()); it != touchViews.end()) {
      it->second->removeFromSuperview();
      touchViews.erase(it);
    }
    touchcount = 0;
  }
}

}  // namespace dvz
