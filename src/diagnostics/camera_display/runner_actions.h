#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The runner's actions as the display tests wire them to alerts and buttons.
namespace dvz {

class UIAlertController;
class UIButton;
class ViewController;

// A step of the running test on the runner.
using RunnerStep = std::function<void(ViewController& runner)>;

// An alert-style alert whose default-style actions, in order, run their steps on the runner only
// while the attempt that asked is still the current one: a late answer does nothing.
std::shared_ptr<UIAlertController> makeAttemptAlert(
    ViewController& runner, const std::string& title, const std::string& message,
    std::vector<std::pair<std::string, RunnerStep>> actions);

// Wires `button`'s touch-up-inside to `action` on the runner, which is held weakly; registering
// the same selector again keeps one registration.
void addRunnerTarget(ViewController& runner, UIButton& button, const std::string& selector,
                     std::function<void(ViewController& runner, UIButton& sender)> action);

}  // namespace dvz
