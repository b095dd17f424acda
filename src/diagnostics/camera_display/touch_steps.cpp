/*
 * Ties delayed steps and alert answers to the attempt that created them. Both functions wrap their
 * callbacks in inAttempt, which notes the current attempt at once and compares it again when the
 * callback runs. A late tick or answer from an ended attempt then does nothing.
 */
#include "diagnostics/camera_display/touch_steps.h"

#include "core/view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/alert.h"

namespace dvz {
namespace {

// Runs `step` on the runner if it still lives and `attempt` is still its current one.
std::function<void()> inAttempt(ViewController& runner, std::function<void(ViewController&)> step) {
  // A queued step must not keep the runner alive, so it holds a weak pointer.
  std::weak_ptr<ViewController> weak =
      std::static_pointer_cast<ViewController>(runner.shared_from_this());
  // The attempt is read here, when the step is booked; read inside the lambda it would always
  // match.
  return [weak, attempt = runner.currentAttempt(), step = std::move(step)] {
    auto live = weak.lock();
    if (live && live->isCurrentAttempt(attempt)) step(*live);
  };
}

}  // namespace

void performInAttempt(ViewController& runner, const std::string& selector, Duration delay,
                      std::function<void(ViewController&)> step) {
  // The runner's address and the selector together are the key for cancelling.
  MainQueue::main().performSelector(&runner, selector, delay, inAttempt(runner, std::move(step)));
}

std::shared_ptr<UIAlertController> makeRetryPrompt(ViewController& runner, const std::string& title,
                                                   std::function<void(ViewController&)> yes,
                                                   std::function<void(ViewController&)> no) {
  auto prompt = UIAlertController::alertControllerWithTitle(title, "Do you want to retry?",
                                                            UIAlertControllerStyle::Alert);
  const auto add = [&](const char* answer, std::function<void(ViewController&)> step) {
    prompt->addAction(UIAlertAction::actionWithTitle(
        answer, UIAlertActionStyle::Default,
        [run = inAttempt(runner, std::move(step))](const UIAlertActionPtr&) { run(); }));
  };
  // The order of these calls is the order of the buttons.
  add("Yes", std::move(yes));
  add("No", std::move(no));
  return prompt;
}

}  // namespace dvz
