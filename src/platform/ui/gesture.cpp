#include "platform/ui/gesture.h"

#include <algorithm>

#include "platform/ui/view.h"

namespace dvz {

void UIGestureRecognizer::addTarget(std::weak_ptr<void> target, std::string selector,
                                    Action action) {
  const bool hasTarget = !target.expired();
  actions_.push_back({std::move(target), hasTarget, std::move(selector), std::move(action)});
}

std::vector<std::string> UIGestureRecognizer::actionSelectors() const {
  std::vector<std::string> out;
  for (const auto& ta : actions_) out.push_back(ta.selector);
  return out;
}

void UIGestureRecognizer::sendActions() {
  if (!enabled) return;
  auto self = shared_from_this();
  const auto actions = actions_;
  for (const auto& ta : actions) {
    if (ta.hasTarget && ta.target.expired()) continue;
    if (ta.action) ta.action(self);
  }
}

namespace {
void collectSwipes(const std::shared_ptr<UIView>& view, unsigned direction,
                   std::vector<std::shared_ptr<UISwipeGestureRecognizer>>& out) {
  if (view->hidden || view->alpha < 0.01 || !view->userInteractionEnabled) return;
  for (const auto& recognizer : view->gestureRecognizers()) {
    auto swipe = std::dynamic_pointer_cast<UISwipeGestureRecognizer>(recognizer);
    if (swipe && swipe->enabled && (swipe->direction & direction) != 0) out.push_back(swipe);
  }
  for (const auto& child : view->subviews()) collectSwipes(child, direction, out);
}
}  // namespace

std::size_t performSwipe(const std::shared_ptr<UIView>& root, unsigned direction) {
  if (!root) return 0;
  std::vector<std::shared_ptr<UISwipeGestureRecognizer>> swipes;
  collectSwipes(root, direction, swipes);
  for (const auto& swipe : swipes) {
    swipe->state = UIGestureRecognizerState::Ended;
    swipe->sendActions();
    swipe->state = UIGestureRecognizerState::Possible;
  }
  return swipes.size();
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  if (auto old = recognizer->view()) old->removeGestureRecognizer(recognizer);
  recognizer->view_ = sharedAs<UIView>();
  gestureRecognizers_.push_back(recognizer);
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  auto at = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
  if (at == gestureRecognizers_.end()) return;
  (*at)->view_.reset();
  gestureRecognizers_.erase(at);
}

}  // namespace dvz
