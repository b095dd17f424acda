// Home and Lock Key: the operator presses the pair that takes a screenshot (Home and Lock, or Lock
// and Volume Up on the models without a Home button); the screenshot is the detection, and 2.5 s
// after the first one the operator says whether it worked.
#include "core/device_model.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/device/model_parts.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// The name used for the verdict and the skip report on every model, even where the page's title is
// "Lock Key Test".
const std::string kHomeAndLockKey = "Home and Lock Key";
constexpr auto kPromptDelay = milliseconds(2500);

// What the page says, by whether the model has a Home button.
struct HomeLockVariant {
  // Only the first key differs between the variants. The second is the Lock key on both, so its
  // caption and pictures are set directly in the steps below.
  const char* title;
  const char* description;
  const char* firstCaption;
  const char* firstNotDetected;
  const char* firstDetected;
};
constexpr HomeLockVariant kWithHomeButton = {
    "Home & Lock Key", "Press and release Home & Lock key simultaneously.", "Home Button",
    "homebuttonNotDetect", "homeButtonDetect"};
constexpr HomeLockVariant kWithoutHomeButton = {
    "Lock Key Test", "Press and release Lock & Volume Up key simultaneously.", "Volume Up",
    "volumUpNotDetect", "volumeUpDetect"};

}  // namespace

bool ViewController::hasHomeButton() const { return modelHasHomeButton(modelName()); }

void ViewController::startHomeAndLockKeyTest() {
  const auto page = ManualViewController->view();
  const auto loaded = loadNibNamed(kHomeLockKeyViewNib, nullptr);
  // If the nib gives nothing, or its first object is of another type, the view already held stays
  // in use. A plain one has no connected outlets, so the captions and pictures below are skipped
  // and the test still runs.
  if (auto view =
          loaded.empty() ? nullptr : std::dynamic_pointer_cast<HomeLockKeyView>(loaded[0])) {
    homeLockCenterView = view;
  }
  page->addSubview(homeLockCenterView);
  // Otherwise the constraints made from the view's autoresizing mask would conflict with the
  // centring ones below. The view is added to the page first because constraints between two views
  // need a common ancestor when activated.
  homeLockCenterView->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints({
      homeLockCenterView->centerYAnchor().constraintEqualToAnchor(page->centerYAnchor()),
      homeLockCenterView->centerXAnchor().constraintEqualToAnchor(page->centerXAnchor()),
  });
  presentViewController(ManualViewController, true);
  addSkipButtonToPage("buttonActionSkipHomeLockWithSender:",
                      &ViewController::buttonActionSkipHomeLockWithSender);
  // Marks whether this run has already seen a screenshot. It must be reset here, or a retry after
  // a detection would never schedule its verdict.
  bTap = false;
  UIApplication::sharedApplication().idleTimerDisabled = true;

  // Only this attempt's registration may mark the keys; both endings remove it.
  auto& centre = NSNotificationCenter::defaultCenter();
  // Clears a registration left by an earlier run, so that one screenshot does not call the handler
  // twice.
  centre.removeObserver(this, UIApplicationUserDidTakeScreenshotNotification);
  std::weak_ptr<ViewController> weak = self();
  centre.addObserver(std::weak_ptr<void>(weak), UIApplicationUserDidTakeScreenshotNotification,
                     [weak, attempt = currentAttempt()](const NSNotification&) {
                       auto runner = weak.lock();
                       if (runner && runner->isCurrentAttempt(attempt)) runner->HomeButtonDetect();
                     });

  const HomeLockVariant& variant = hasHomeButton() ? kWithHomeButton : kWithoutHomeButton;
  titlelabelTest->setText(variant.title);
  discriptionLabel->setText(variant.description);
  // The outlets are weak: the view hierarchy owns the labels, and an unconnected outlet locks to
  // null and is passed over.
  if (auto label = homeLockCenterView->homeButtonlabel.lock()) label->setText(variant.firstCaption);
  showKeyImage(homeLockCenterView->homeButtonImageView, variant.firstNotDetected);
  if (auto label = homeLockCenterView->lockKeyLabel.lock()) label->setText("Lock Key");
  showKeyImage(homeLockCenterView->lockKeyImageView, "phonelockNotDetect");
}

// Runs for each screenshot while the observer is registered. The pictures are set again each time,
// but bTap lets only the first schedule the verdict: with screenshots at 0 s and 1 s, the question
// still comes once, at 2.5 s.
void ViewController::HomeButtonDetect() {
  // Skip is withdrawn before the verdict is scheduled, so the operator cannot skip a test whose
  // keys were just detected.
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  const HomeLockVariant& variant = hasHomeButton() ? kWithHomeButton : kWithoutHomeButton;
  // The system reports the screenshot, not the single keys. It takes both keys together, so one
  // notification marks both pictures.
  showKeyImage(homeLockCenterView->homeButtonImageView, variant.firstDetected);
  showKeyImage(homeLockCenterView->lockKeyImageView, "phoneLockDetect");
  if (bTap) return;
  bTap = true;
  afterInAttempt(kPromptDelay, [](ViewController& runner) { runner.endHomeAndLockKeyTest(); });
}

void ViewController::endHomeAndLockKeyTest() {
  // Removed first, so a screenshot taken while the question is on screen no longer reaches
  // HomeButtonDetect.
  NSNotificationCenter::defaultCenter().removeObserver(
      this, UIApplicationUserDidTakeScreenshotNotification);
  homeLockCenterView->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  // Worked out again from the model name, which gives the same variant as at the start, so the
  // alert's title matches the page's.
  const HomeLockVariant& variant = hasHomeButton() ? kWithHomeButton : kWithoutHomeButton;
  presentViewController(
      makeVerdictAlert(variant.title, "Are you able to take screenshot?", kHomeAndLockKey), true);
}

void ViewController::buttonActionSkipHomeLockWithSender(UIButton& sender) {
  const auto keep = sender.shared_from_this();  // the page may hold the only reference
  bRetap = false;
  sender.hidden = true;
  sender.removeFromSuperview();
  // Skipping does not pass through endHomeAndLockKeyTest, so the observer, the key view and the
  // page are cleared here as well.
  NSNotificationCenter::defaultCenter().removeObserver(
      this, UIApplicationUserDidTakeScreenshotNotification);
  homeLockCenterView->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  // The tag selects the overload that takes the result string ahead of the host message. It comes
  // last because the page is shared and must be cleared before the run continues.
  reportManualResultAndContinue(RecordFirst{}, "M_Home and Lock Key#Skip",
                                hostMessage(kHomeAndLockKey, "Skip"));
}

}  // namespace dvz
