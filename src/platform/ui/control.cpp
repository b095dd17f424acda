/*
 * Implements target-action on top of touches. A touch sets or clears highlighted and then sends an
 * event, which runs the stored actions whose event mask overlaps it. The registrations in actions_
 * are shared by adding, removing, querying and sending.
 */
#include "platform/ui/control.h"

#include <algorithm>

namespace dvz {

UIControlState UIControl::state() const {
  // The flags combine: disabled and selected gives 2 | 4 = 6.
  UIControlState s = UIControlStateNormal;
  if (highlighted) s |= UIControlStateHighlighted;
  if (!enabled) s |= UIControlStateDisabled;
  if (selected) s |= UIControlStateSelected;
  return s;
}

void UIControl::addTarget(std::weak_ptr<void> target, std::string selector, Action action,
                          UIControlEvents events) {
  // Recorded now because an expired weak pointer alone cannot tell a target that has gone from one
  // that was never given.
  const bool hasTarget = !target.expired();
  // The platform keeps one registration per target, selector and events.
  const auto same = [&](const TargetAction& ta) {
    // Actions without a target are not compared, so adding one twice makes it run twice.
    return hasTarget && ta.hasTarget && ta.target.lock() == target.lock() &&
           ta.selector == selector && ta.events == events;
  };
  if (std::any_of(actions_.begin(), actions_.end(), same)) return;
  actions_.push_back(
      TargetAction{std::move(target), hasTarget, std::move(selector), events, std::move(action)});
}

void UIControl::removeTarget(const void* target, const std::string& selector,
                             UIControlEvents events) {
  std::erase_if(actions_, [&](const TargetAction& ta) {
    const bool targetMatches = target == nullptr || ta.target.lock().get() == target;
    const bool selectorMatches = selector.empty() || ta.selector == selector;
    return targetMatches && selectorMatches && (ta.events & events) != 0;
  });
}

std::vector<std::string> UIControl::actionSelectors(UIControlEvents events) const {
  std::vector<std::string> out;
  for (const auto& ta : actions_) {
    if ((ta.events & events) != 0) out.push_back(ta.selector);
  }
  return out;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
  auto self = sharedAs<UIControl>();
  const auto actions = actions_;  // an action may add or remove actions
  for (const auto& ta : actions) {
    if ((ta.events & events) == 0 || !ta.action) continue;
    // Checked just before each action, since an earlier one may have released this target; the
    // copied list holds targets weakly too.
    if (ta.hasTarget && ta.target.expired()) continue;
    ta.action(self);
  }
}

void UIControl::touchesBegan_withEvent(const UITouchSet&, const UIEvent*) {
  if (!enabled) return;
  highlighted = true;
  sendActionsForControlEvents(UIControlEventTouchDown);
}

void UIControl::touchesEnded_withEvent(const UITouchSet& touches, const UIEvent* event) {
  // Read before it is cleared. After a cancelled touch it is already false, and lifting the finger
  // sends nothing.
  const bool pressed = highlighted;
  highlighted = false;
  if (!enabled || !pressed || touches.empty()) return;
  const bool inside = pointInside((*touches.begin())->locationInView(this), event);
  sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside);
}

}  // namespace dvz
