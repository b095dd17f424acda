/*
 * Connects alert answers and button taps to steps on the runner. Alert steps go through the
 * runner's answerInAttempt, while a button's action checks only that the runner still exists. A
 * button action that must not act after its attempt has therefore to check that itself, for
 * example with endAttempt.
 */
#include "diagnostics/camera_display/runner_actions.h"

#include "core/view_controller.h"
#include "platform/ui/alert.h"
#include "platform/ui/button.h"

namespace dvz {

namespace {
std::weak_ptr<ViewController> weakRunner(ViewController& runner) {
  return std::static_pointer_cast<ViewController>(runner.shared_from_this());
}
}  // namespace

std::shared_ptr<UIAlertController> makeAttemptAlert(
    ViewController& runner, const std::string& title, const std::string& message,
    std::vector<std::pair<std::string, RunnerStep>> actions) {
  auto alert =
      UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::Alert);
  for (auto& [actionTitle, step] : actions) {
    // The list was taken by value, so moving the steps out of it empties only this function's own
    // copy.
    alert->addAction(UIAlertAction::actionWithTitle(actionTitle, UIAlertActionStyle::Default,
                                                    runner.answerInAttempt(std::move(step))));
  }
  return alert;
}

void addRunnerTarget(ViewController& runner, UIButton& button, const std::string& selector,
                     std::function<void(ViewController& runner, UIButton& sender)> action) {
  const std::weak_ptr<ViewController> weak = weakRunner(runner);
  button.addTarget(weak, selector,
                   [weak, action = std::move(action)](const std::shared_ptr<UIButton>& sender) {
                     if (auto r = weak.lock()) action(*r, *sender);
                   });
}

}  // namespace dvz
