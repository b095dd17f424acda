#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace dvz {

// Control states and events are bit masks, as the platform's are.
using UIControlState = unsigned;
inline constexpr UIControlState UIControlStateNormal = 0;
inline constexpr UIControlState UIControlStateHighlighted = 1u << 0;
inline constexpr UIControlState UIControlStateDisabled = 1u << 1;
inline constexpr UIControlState UIControlStateSelected = 1u << 2;

using UIControlEvents = unsigned;
inline constexpr UIControlEvents UIControlEventTouchDown = 1u << 0;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1u << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1u << 7;
inline constexpr UIControlEvents UIControlEventValueChanged = 1u << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1u << 13;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFFu;

// UIControl: target-action. An action is a function of the sender plus the selector it stands
// for ("buttonActionManualWithSender:"), which is recorded so that tests can see what a control is
// wired to. A target, when given, is held weakly: once it is gone its actions no longer run.
class UIControl : public UIView {
 public:
  using Action = std::function<void(const std::shared_ptr<UIControl>& sender)>;

  struct TargetAction {
    std::weak_ptr<void> target;
    bool hasTarget = false;
    std::string selector;
    UIControlEvents events = 0;
    Action action;
  };

  using UIView::UIView;

  Shown<bool> enabled = true;
  Shown<bool> selected = false;
  Shown<bool> highlighted = false;
  UIControlState state() const;

  // Adding the same target, selector and events again keeps the first registration only.
  void addTarget(std::weak_ptr<void> target, std::string selector, Action action,
                 UIControlEvents events);
  // Removes the pairs of `target` (any target when null) with `selector` (any when empty).
  void removeTarget(const void* target, const std::string& selector, UIControlEvents events);
  // The selectors wired to any of `events`, in the order they were added.
  std::vector<std::string> actionSelectors(UIControlEvents events) const;
  const std::vector<TargetAction>& targetActions() const { return actions_; }

  // Runs every action registered for any of `events`, in the order added.
  void sendActionsForControlEvents(UIControlEvents events);

  // A control consumes the touches that begin on it: they never travel the responder chain. An
  // enabled control is highlighted while touched and fires touch-down, then touch-up-inside (or
  // -outside) when the finger lifts.
  void touchesBegan_withEvent(const UITouchSet& touches, const UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet&, const UIEvent*) override {}
  void touchesEnded_withEvent(const UITouchSet& touches, const UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet&, const UIEvent*) override {
    highlighted = false;
  }

 private:
  std::vector<TargetAction> actions_;
};

}  // namespace dvz
