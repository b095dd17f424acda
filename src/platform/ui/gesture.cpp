/*
 * Stores the target-actions of gesture recognisers, attaches recognisers to views and plays
 * scripted swipes and pinches. A gesture sets a recogniser's state and values before running its
 * actions, which read them from the sender, and then returns it to Possible once the gesture is
 * over. A view owns its recognisers, while a recogniser points back weakly, so neither keeps the
 * other alive in a cycle.
 */
#include "platform/ui/gesture.h"

#include <algorithm>

#include "platform/ui/view.h"

namespace dvz {

void UIGestureRecognizer::addTarget(std::weak_ptr<void> target, std::string selector,
                                    Action action) {
  // An empty weak pointer also reads as expired, so this flag tells "no target given" (always run)
  // from "target has died" (skip). It must be read before `target` is moved.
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
  // Keeps the recogniser alive if an action drops its last other owner.
  auto self = shared_from_this();
  // A copy, because an action may call addTarget and reallocate the list; such additions first run
  // on the next send.
  const auto actions = actions_;
  for (const auto& ta : actions) {
    if (ta.hasTarget && ta.target.expired()) continue;
    if (ta.action) ta.action(self);
  }
}

namespace {

// The enabled recognisers of kind T on the visible, interactive views of the tree that `wanted`
// accepts, in painting order.
template <class T, class Wanted>
void collectRecognizers(const std::shared_ptr<UIView>& view, const Wanted& wanted,
                        std::vector<std::shared_ptr<T>>& out) {
  // Returning here prunes the whole subtree, so a visible child of a hidden view is not reached.
  if (view->hidden || view->alpha < 0.01 || !view->userInteractionEnabled) return;
  for (const auto& recognizer : view->gestureRecognizers()) {
    auto typed = std::dynamic_pointer_cast<T>(recognizer);
    if (typed && typed->enabled && wanted(*typed)) out.push_back(typed);
  }
  for (const auto& child : view->subviews()) collectRecognizers(child, wanted, out);
}

bool endsGesture(UIGestureRecognizerState state) {
  return state == UIGestureRecognizerState::Ended ||
         state == UIGestureRecognizerState::Cancelled || state == UIGestureRecognizerState::Failed;
}

}  // namespace

std::size_t performSwipe(const std::shared_ptr<UIView>& root, unsigned direction) {
  if (!root) return 0;
  std::vector<std::shared_ptr<UISwipeGestureRecognizer>> swipes;
  // Collected before any action runs, so actions may change the tree. Directions are bit masks: a
  // recogniser set to right and left (1 | 2 = 3) matches left (3 & 2 = 2).
  collectRecognizers(
      root, [direction](const UISwipeGestureRecognizer& s) { return (s.direction & direction) != 0; },
      swipes);
  for (const auto& swipe : swipes) {
    swipe->state = UIGestureRecognizerState::Ended;
    swipe->sendActions();
    swipe->state = UIGestureRecognizerState::Possible;
  }
  return swipes.size();
}

std::vector<std::shared_ptr<UIPinchGestureRecognizer>> pinchRecognizers(
    const std::shared_ptr<UIView>& root) {
  std::vector<std::shared_ptr<UIPinchGestureRecognizer>> pinches;
  if (root) collectRecognizers(root, [](const UIPinchGestureRecognizer&) { return true; }, pinches);
  return pinches;
}

void performPinchStep(const std::shared_ptr<UIPinchGestureRecognizer>& recognizer,
                      UIGestureRecognizerState state, double ratio) {
  if (!recognizer) return;
  // Later steps multiply on: ratios 1, 1.5 and 2 end at scale 3 unless an action resets it.
  if (state == UIGestureRecognizerState::Began) recognizer->scale = 1;
  recognizer->state = state;
  recognizer->scale *= ratio;
  recognizer->sendActions();
  if (endsGesture(state)) recognizer->state = UIGestureRecognizerState::Possible;
}

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  // A recogniser has one view at a time; adding it again to the same view moves it to the end.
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
