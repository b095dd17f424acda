#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/ui/geometry.h"

namespace dvz {

class UIView;
class UIWindow;

enum class UITouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen. The location is kept in window coordinates; the view is the one hit
// at Began and stays for the life of the touch, as the platform does. Each touch has an identity
// number, counting up from the first touch of the process.
class UITouch {
 public:
  UITouch() : identity_(++lastIdentity_) {}

  UITouchPhase phase = UITouchPhase::Began;
  CGPoint windowLocation;
  std::weak_ptr<UIView> view;
  std::weak_ptr<UIWindow> window;
  double force = 0;
  double maximumPossibleForce = 0;
  long tapCount = 1;
  double timestamp = 0;  // seconds on the main queue's clock

  // The location in `inView`'s coordinates (window coordinates when null).
  CGPoint locationInView(const UIView* inView) const;
  std::shared_ptr<UIView> touchView() const { return view.lock(); }
  std::uint64_t identity() const { return identity_; }

 private:
  static inline std::uint64_t lastIdentity_ = 0;
  std::uint64_t identity_;
};

// Touches in a set come in the order they were made, so that "the set's first touch" is the same
// on every run: the finger put down first.
struct UITouchOrder {
  bool operator()(const std::shared_ptr<UITouch>& a, const std::shared_ptr<UITouch>& b) const {
    return a->identity() < b->identity();
  }
};

// A set of touches keyed by identity, usable as a dictionary key as the platform's are.
using UITouchSet = std::set<std::shared_ptr<UITouch>, UITouchOrder>;

class UIEvent {
 public:
  UITouchSet touches;
  double timestamp = 0;
  UITouchSet allTouches() const { return touches; }
};

}  // namespace dvz
