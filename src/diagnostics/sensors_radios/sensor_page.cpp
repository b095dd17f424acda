// What the sensor and radio tests share on the manual-test page: the retry alert of the tests that
// decide for themselves, and the clearing of the page's pictures.
#include "core/view_controller.h"
#include "platform/ui/uikit.h"

namespace dvz {

std::shared_ptr<UIAlertController> ViewController::makeRetryAlert(
    const std::string& alertTitle, std::function<void(ViewController&)> yes,
    std::function<void(ViewController&)> no) {
  auto alert = UIAlertController::alertControllerWithTitle(alertTitle, "Do you want to retry?",
                                                           UIAlertControllerStyle::Alert);
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  const auto answer = [weak, attempt](std::function<void(ViewController&)> step) {
    return [weak, attempt, step = std::move(step)](const UIAlertActionPtr&) {
      auto runner = weak.lock();
      if (runner && runner->isCurrentAttempt(attempt)) step(*runner);
    };
  };
  alert->addAction(
      UIAlertAction::actionWithTitle("Yes", UIAlertActionStyle::Default, answer(std::move(yes))));
  alert->addAction(
      UIAlertAction::actionWithTitle("No", UIAlertActionStyle::Default, answer(std::move(no))));
  return alert;
}

void ViewController::removePageImageViews() {
  for (const auto& subview : ManualViewController->view()->subviews()) {
    if (std::dynamic_pointer_cast<UIImageView>(subview)) subview->removeFromSuperview();
  }
}

}  // namespace dvz
