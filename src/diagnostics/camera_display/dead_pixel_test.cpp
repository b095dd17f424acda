// Dead Pixel: after a tap on its icon the whole screen shows seven plain colours, two seconds each,
// on a page without status bar or home indicator; then the operator says whether a pixel stayed
// dark. "Yes" (one was found) fails the test.
#include <array>

#include "core/main_skip_button.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/dead_pixel_view_controller.h"
#include "diagnostics/camera_display/runner_actions.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

constexpr Duration kColourTime = milliseconds(2000);

const std::array<UIColor, 7> kColours = {
    UIColor::redColor(),   UIColor::greenColor(), UIColor::blueColor(),  UIColor::yellowColor(),
    UIColor::whiteColor(), UIColor::grayColor(),  UIColor::blackColor(),
};

}  // namespace

void ViewController::startDeadPixelTest() {
  auto icon = makeIconButton("DeadPixel");
  addRunnerTarget(
      *this, *icon, "buttonActionDeadPixelButtonWithSender:",
      [](ViewController& r, UIButton& sender) { r.buttonActionDeadPixelButtonWithSender(sender); });
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;

  if (bRetap) {
    // The page is not shown after the question, so the close completes at once.
    std::weak_ptr<ViewController> weak = self();
    ManualViewController->dismissViewControllerAnimated(false, [weak, icon] {
      if (auto r = weak.lock()) r->buttonActionDeadPixelButtonWithSender(*icon);
    });
    return;
  }
  presentViewController(ManualViewController, true);
  titlelabelTest->setText("Dead Pixel");
  discriptionLabel->setAttributedText(*makeTapIconDescription("Dead Pixel", false, ""));
  auto skip = makeMainSkipButton(icon, "Dead Pixel");
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
}

void ViewController::buttonActionDeadPixelButtonWithSender(UIButton& sender) {
  sender.removeFromSuperview();
  tempUiButton->hidden = true;
  tempUiButton->removeFromSuperview();

  auto colours = std::make_shared<DeadPixelViewController>();
  colours->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  ManualViewController->dismissViewControllerAnimated(true, [weak, attempt, colours] {
    auto r = weak.lock();
    if (!r || !r->isCurrentAttempt(attempt)) return;
    r->presentViewController(colours, false, [weak, attempt, colours] {
      auto shown = weak.lock();
      if (shown && shown->isCurrentAttempt(attempt)) shown->showDeadPixelColour(colours, 0);
    });
  });
}

void ViewController::showDeadPixelColour(const std::shared_ptr<UIViewController>& page,
                                         std::size_t step) {
  page->view()->backgroundColor = kColours[step];
  if (step + 1 < kColours.size()) {
    afterInAttempt(kColourTime,
                   [page, step](ViewController& r) { r.showDeadPixelColour(page, step + 1); });
  } else if (!viewWillDisappear) {
    afterInAttempt(kColourTime, [page](ViewController& r) { r.askDeadPixelQuestion(page); });
  } else {
    // In the background nobody looks at the black page: look again one period later.
    afterInAttempt(kColourTime, [page](ViewController& r) { r.checkDeadPixelQuestion(page); });
  }
}

void ViewController::checkDeadPixelQuestion(const std::shared_ptr<UIViewController>& page) {
  if (!viewWillDisappear) return askDeadPixelQuestion(page);
  afterInAttempt(kColourTime, [page](ViewController& r) { r.checkDeadPixelQuestion(page); });
}

void ViewController::askDeadPixelQuestion(const std::shared_ptr<UIViewController>& page) {
  page->dismissViewControllerAnimated(false);
  auto alert = makeAttemptAlert(
      *this, "Dead Pixel", "Have you found any dead pixel on the screen?",
      {{"Yes",
        [](ViewController& r) {
          r.reportVerdictAndContinue("*%Hello#Dead Pixel#fail#%*", "M_Dead Pixel#Fail");
        }},
       {"No",
        [](ViewController& r) {
          r.reportVerdictAndContinue("*%Hello#Dead Pixel#pass#%*", "M_Dead Pixel#Pass");
        }},
       {"Retry", [](ViewController& r) { r.retryCurrentTest(); }}});
  presentViewController(alert, true);
}

}  // namespace dvz
