/*
 * Passes each touch phase on unchanged, so a touch climbs the responder chain one call at a time
 * until an override handles it, and is dropped where the chain ends.
 */
#include "platform/ui/responder.h"

#include "platform/ui/view.h"

namespace dvz {

void UIResponder::touchesBegan_withEvent(const UITouchSet& touches, const UIEvent* event) {
  // The shared pointer in `next` keeps the receiver alive until its handler returns.
  if (auto next = nextResponder()) next->touchesBegan_withEvent(touches, event);
}
void UIResponder::touchesMoved_withEvent(const UITouchSet& touches, const UIEvent* event) {
  if (auto next = nextResponder()) next->touchesMoved_withEvent(touches, event);
}
void UIResponder::touchesEnded_withEvent(const UITouchSet& touches, const UIEvent* event) {
  if (auto next = nextResponder()) next->touchesEnded_withEvent(touches, event);
}
void UIResponder::touchesCancelled_withEvent(const UITouchSet& touches, const UIEvent* event) {
  if (auto next = nextResponder()) next->touchesCancelled_withEvent(touches, event);
}

CGPoint UITouch::locationInView(const UIView* inView) const {
  if (inView == nullptr) return windowLocation;
  return inView->convertPointFromWindow(windowLocation);
}

}  // namespace dvz
