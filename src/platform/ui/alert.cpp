/*
 * Builds alerts, plays the operator's tap on an action and renders the alert as text. A tap by
 * title finds the action and hands it to the tap by pointer, which checks it, dismisses the alert
 * and then runs the handler. The box gathers its lines first, since the longest one sets the
 * width.
 */
#include "platform/ui/alert.h"

#include <algorithm>
#include <sstream>

namespace dvz {

std::shared_ptr<UIAlertAction> UIAlertAction::actionWithTitle(const std::string& title,
                                                              UIAlertActionStyle style,
                                                              Handler handler) {
  return std::make_shared<UIAlertAction>(title, style, std::move(handler));
}

std::shared_ptr<UIAlertController> UIAlertController::alertControllerWithTitle(
    const std::string& title, const std::string& message, UIAlertControllerStyle style) {
  return std::make_shared<UIAlertController>(title, message, style);
}

UIAlertController::UIAlertController(std::string alertTitle, std::string alertMessage,
                                     UIAlertControllerStyle style)
    : message(std::move(alertMessage)), style_(style) {
  title = std::move(alertTitle);
  modalPresentationStyle = UIModalPresentationStyle::Custom;
}

bool UIAlertController::tapAction(const std::string& actionTitle) {
  // Disabled actions are passed over, so of two actions with one title the first enabled one is
  // tapped.
  auto it = std::find_if(actions_.begin(), actions_.end(),
                         [&](const auto& a) { return a->enabled && a->title() == actionTitle; });
  return it != actions_.end() && tapAction(*it);
}

bool UIAlertController::tapAction(const std::shared_ptr<UIAlertAction>& tapped) {
  // The action must be one of this alert's own; when a check fails, nothing is dismissed and no
  // handler runs.
  if (!presentingViewController() || !tapped || !tapped->enabled ||
      std::find(actions_.begin(), actions_.end(), tapped) == actions_.end()) {
    return false;
  }
  // The caller's reference may go with the alert.
  auto action = tapped;
  auto keep = sharedAs<UIAlertController>();  // the presenter held the last reference
  dismissViewControllerAnimated(true);
  // The handler may be empty, and then the tap only dismisses.
  if (action->handler()) action->handler()(action);
  return true;
}

std::string UIAlertController::renderBox() const {
  std::vector<std::string> lines;
  auto addText = [&](const std::string& text) {
    std::istringstream in(text);
    // Empty lines are dropped, so an empty title or message takes no row.
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
  };
  addText(title);
  addText(message);
  std::string buttons;
  for (const auto& a : actions_) buttons += (buttons.empty() ? "[" : " [") + a->title() + "]";
  if (!buttons.empty()) lines.push_back(buttons);
  std::size_t width = 0;
  for (const auto& l : lines) width = std::max(width, l.size());
  // Two more dashes than the widest line, for the space at each side: with the title Hi and the
  // button [OK], width is 4 and the edge has 6 dashes.
  const std::string edge = "+" + std::string(width + 2, '-') + "+\n";
  std::string out = edge;
  for (const auto& l : lines) out += "| " + l + std::string(width - l.size(), ' ') + " |\n";
  return out + edge;
}

}  // namespace dvz
