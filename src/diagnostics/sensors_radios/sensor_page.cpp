// What the sensor and radio tests share on the manual-test page: the retry alert of the tests that
// decide for themselves, and the clearing of the page's pictures.
#include "core/view_controller.h"
#include "platform/ui/uikit.h"

namespace dvz {

// Builds the alert without presenting it; the caller shows the one returned. Both answers pass
// through answerInAttempt, so a tap that comes after the attempt has ended runs neither step.
std::shared_ptr<UIAlertController> ViewController::makeRetryAlert(
    const std::string& alertTitle, std::function<void(ViewController&)> yes,
    std::function<void(ViewController&)> no) {
  auto alert = UIAlertController::alertControllerWithTitle(alertTitle, "Do you want to retry?",
                                                           UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle("Yes", UIAlertActionStyle::Default,
                                                  answerInAttempt(std::move(yes))));
  alert->addAction(UIAlertAction::actionWithTitle("No", UIAlertActionStyle::Default,
                                                  answerInAttempt(std::move(no))));
  return alert;
}

// The attempt is read when the answer is built, not when it is tapped: that ties the answer to the
// attempt that raised the alert. The weak pointer keeps a stored action from holding the runner
// alive.
std::function<void(const UIAlertActionPtr&)> ViewController::answerInAttempt(
    std::function<void(ViewController&)> step) {
  std::weak_ptr<ViewController> weak = self();
  return [weak, attempt = currentAttempt(), step = std::move(step)](const UIAlertActionPtr&) {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) step(*runner);
  };
}

// Schedules a member step that is dropped if the runner is gone or another attempt is current when
// the delay ends.
void ViewController::performInAttempt(const std::string& selector, Duration delay,
                                      void (ViewController::*step)()) {
  std::weak_ptr<ViewController> weak = self();
  MainQueue::main().performSelector(this, selector, delay, [weak, attempt = currentAttempt(), step] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) ((*runner).*step)();
  });
}

std::shared_ptr<UIButton> ViewController::addSkipButtonToPage(
    const std::string& selector, void (ViewController::*action)(UIButton&)) {
  auto skip = makeSkipButton();
  std::weak_ptr<ViewController> weak = self();
  skip->addTarget(weak, selector, [weak, action](const std::shared_ptr<UIButton>& sender) {
    // No attempt check is made here, unlike the two helpers above; the action itself has to cope
    // with a late tap.
    if (auto runner = weak.lock()) ((*runner).*action)(*sender);
  });
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
  return skip;
}

void ViewController::removePageImageViews() {
  for (const auto& subview : ManualViewController->view()->subviews()) {
    // The cast selects by runtime type, so classes derived from UIImageView go too. Only direct
    // subviews are looked at.
    if (std::dynamic_pointer_cast<UIImageView>(subview)) subview->removeFromSuperview();
  }
}

}  // namespace dvz
