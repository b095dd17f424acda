#pragma once

#include <memory>

#include "platform/ui/touch.h"

namespace dvz {

// UIResponder: the base of views, controllers and the application delegate. Touches a responder
// does not handle travel to its next responder (view -> its controller or superview; controller ->
// the presenting controller or the view's superview).
class UIResponder : public std::enable_shared_from_this<UIResponder> {
 public:
  UIResponder() = default;
  UIResponder(const UIResponder&) = delete;
  UIResponder& operator=(const UIResponder&) = delete;
  virtual ~UIResponder() = default;

  virtual std::shared_ptr<UIResponder> nextResponder() const { return nullptr; }

  virtual void touchesBegan_withEvent(const UITouchSet& touches, const UIEvent* event);
  virtual void touchesMoved_withEvent(const UITouchSet& touches, const UIEvent* event);
  virtual void touchesEnded_withEvent(const UITouchSet& touches, const UIEvent* event);
  virtual void touchesCancelled_withEvent(const UITouchSet& touches, const UIEvent* event);

 protected:
  // This object as its own class (it must be owned by a shared_ptr); null while constructing.
  template <class T>
  std::shared_ptr<T> sharedAs() const {
    return std::static_pointer_cast<T>(
        std::const_pointer_cast<UIResponder>(weak_from_this().lock()));
  }
};

}  // namespace dvz
