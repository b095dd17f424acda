#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"

namespace dvz {

class UIView;

enum class UIGestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };

// UIGestureRecognizer: recognition itself is scripted from outside (the simulator sets the state
// and the values, then calls sendActions); a recogniser only keeps its target-actions and values.
class UIGestureRecognizer : public std::enable_shared_from_this<UIGestureRecognizer> {
 public:
  using Action = std::function<void(const std::shared_ptr<UIGestureRecognizer>& sender)>;

  virtual ~UIGestureRecognizer() = default;

  UIGestureRecognizerState state = UIGestureRecognizerState::Possible;
  bool enabled = true;
  std::shared_ptr<UIView> view() const { return view_.lock(); }

  void addTarget(std::weak_ptr<void> target, std::string selector, Action action);
  std::vector<std::string> actionSelectors() const;
  // Runs every action whose target is still alive (nothing when disabled).
  void sendActions();

 private:
  friend class UIView;
  struct TargetAction {
    std::weak_ptr<void> target;
    bool hasTarget;
    std::string selector;
    Action action;
  };
  std::weak_ptr<UIView> view_;
  std::vector<TargetAction> actions_;
};

// A pinch recogniser's scale is the fingers' spread relative to the start of the gesture; an
// action may set it back to 1 so that the next action sees only the change since then.
class UIPinchGestureRecognizer : public UIGestureRecognizer {
 public:
  double scale = 1;
  double velocity = 0;
};

enum UISwipeGestureRecognizerDirection : unsigned {
  UISwipeGestureRecognizerDirectionRight = 1u << 0,
  UISwipeGestureRecognizerDirectionLeft = 1u << 1,
  UISwipeGestureRecognizerDirectionUp = 1u << 2,
  UISwipeGestureRecognizerDirectionDown = 1u << 3,
};

// A swipe recogniser fires for swipes in its configured direction(s); `direction` stays what was
// configured, which is what its action reads.
class UISwipeGestureRecognizer : public UIGestureRecognizer {
 public:
  unsigned direction = UISwipeGestureRecognizerDirectionRight;
};

// The operator swipes across `root` in one direction: every enabled swipe recogniser for that
// direction on a visible view of the tree that takes touches recognises it (state Ended, then its
// actions), in painting order. Returns how many did.
std::size_t performSwipe(const std::shared_ptr<UIView>& root, unsigned direction);

// The enabled pinch recognisers on the visible views of `root`'s tree that take touches, in
// painting order: those two fingers on the screen can reach.
std::vector<std::shared_ptr<UIPinchGestureRecognizer>> pinchRecognizers(
    const std::shared_ptr<UIView>& root);

// One moment of a two-finger pinch that `recognizer` recognises: the fingers' spread grew by
// `ratio` since the previous moment (below 1: they closed). The recogniser takes `state` (Began
// starts a gesture at scale 1), multiplies its scale by the ratio and runs its actions; after
// Ended, Cancelled or Failed it is ready for the next gesture.
void performPinchStep(const std::shared_ptr<UIPinchGestureRecognizer>& recognizer,
                      UIGestureRecognizerState state, double ratio);

}  // namespace dvz
