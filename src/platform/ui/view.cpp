/*
 * Keeps the view tree and works out geometry, layout and touch targets from it. A parent owns its
 * children through shared_ptr while each child points back with a raw superview_, so the code that
 * changes the hierarchy has to update both sides. Upward walks answer questions about windows,
 * visibility and coordinates; downward walks serve tag lookup, constraint updates, layout and hit
 * testing. The order of subviews_ is back to front.
 */
#include "platform/ui/view.h"

#include <algorithm>
#include <cmath>

#include "platform/device/device_info.h"
#include "platform/ui/class_name.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace dvz {

UIView::UIView() = default;
UIView::UIView(CGRect f) : frame(f) {}

// A child that is also held elsewhere outlives this view, and its raw back pointer would then
// dangle.
UIView::~UIView() {
  for (auto& child : subviews_) {
    if (child->superview_ == this) child->superview_ = nullptr;
  }
}

std::string UIView::className() const { return platformClassName(typeid(*this)); }

std::shared_ptr<UIView> UIView::superview() const {
  if (superview_ == nullptr) return nullptr;
  return std::static_pointer_cast<UIView>(superview_->weak_from_this().lock());
}

void UIView::detach(const UIView* child) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [child](const auto& v) { return v.get() == child; });
  if (it != subviews_.end()) subviews_.erase(it);
}

// The view leaves its old parent first, so within one parent the index counts the list without it.
// With [a, b, c], inserting a at 2 gives [b, c, a]; addSubview(a) passes 3, which is clamped to 2
// with the same result.
void UIView::insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index) {
  if (!view || view.get() == this) return;
  if (view->superview_ != nullptr) view->superview_->detach(view.get());
  view->superview_ = this;
  noteScreenChange();
  subviews_.insert(
      subviews_.begin() + static_cast<std::ptrdiff_t>(std::min(index, subviews_.size())), view);
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
  insertSubviewAtIndex(view, subviews_.size());
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
  if (view && view->superview_ == this) {
    detach(view.get());
    subviews_.push_back(view);
    noteScreenChange();
  }
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
  if (view && view->superview_ == this) {
    detach(view.get());
    subviews_.insert(subviews_.begin(), view);
    noteScreenChange();
  }
}

void UIView::removeFromSuperview() {
  if (superview_ == nullptr) return;
  auto keep = sharedAs<UIView>();  // detaching may drop the last owner while we still run
  UIView* parent = superview_;
  superview_ = nullptr;
  parent->detach(this);
  noteScreenChange();
}

bool UIView::isDescendantOfView(const UIView* view) const {
  for (const UIView* v = this; v != nullptr; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

// Searches depth first, this view before its children. Since tag starts at 0, looking for 0
// normally returns the starting view itself.
std::shared_ptr<UIView> UIView::viewWithTag(long wanted) {
  if (tag == wanted) return sharedAs<UIView>();
  for (auto& child : subviews_) {
    if (auto found = child->viewWithTag(wanted)) return found;
  }
  return nullptr;
}

std::shared_ptr<UIWindow> UIView::window() const {
  for (const UIView* v = this; v != nullptr; v = v->superview_) {
    if (auto* w = dynamic_cast<const UIWindow*>(v)) {
      return std::static_pointer_cast<UIWindow>(
          std::const_pointer_cast<UIResponder>(w->weak_from_this().lock()));
    }
  }
  return nullptr;
}

bool UIView::isVisibleInWindow() const {
  if (!window()) return false;
  for (const UIView* v = this; v != nullptr; v = v->superview_) {
    if (v->hidden || v->alpha <= 0) return false;
  }
  return true;
}

void UIView::setBounds(CGRect b) {
  if (isTransformed()) {
    boundsSize_ = b.size;
    return setTransform(transform_);
  }
  // The centre derives from frame, so it is read before the size changes.
  const CGPoint c = center();
  frame.size = b.size;
  setCenter(c);
}

void UIView::setCenter(CGPoint c) {
  frame.origin = {c.x - frame.size.width / 2, c.y - frame.size.height / 2};
}

// The old size and centre must be read before transform_ is replaced, because bounds() picks its
// source by the current transform. The frame's midpoint includes the old translation, which is
// subtracted so that translations don't add up. For a 100 by 50 view and a = 0, b = 1, c = -1, d =
// 0, the frame becomes 50 wide and 100 high about the same centre.
void UIView::setTransform(const CGAffineTransform& t) {
  const CGSize size = bounds().size;
  const CGPoint c{center().x - transform_.tx, center().y - transform_.ty};
  transform_ = t;
  boundsSize_ = size;
  const double w = std::abs(t.a * size.width) + std::abs(t.c * size.height);
  const double h = std::abs(t.b * size.width) + std::abs(t.d * size.height);
  frame = CGRectMake(c.x - w / 2 + t.tx, c.y - h / 2 + t.ty, w, h);
}

// Stops before the top-most view, whose own origin is not added: a view at (10, 20) in a parent at
// (5, 5) inside the window gives (15, 25).
CGPoint UIView::originInWindow() const {
  CGPoint p{0, 0};
  for (const UIView* v = this; v != nullptr && v->superview_ != nullptr; v = v->superview_) {
    p.x += v->frame.origin.x;
    p.y += v->frame.origin.y;
  }
  return p;
}

CGPoint UIView::convertPointFromWindow(CGPoint point) const {
  const CGPoint o = originInWindow();
  return {point.x - o.x, point.y - o.y};
}

CGPoint UIView::convertPointToWindow(CGPoint point) const {
  const CGPoint o = originInWindow();
  return {point.x + o.x, point.y + o.y};
}

UIEdgeInsets UIView::safeAreaInsets() const {
  if (superview_ == nullptr) return currentDeviceInfo().safeAreaInsets;
  // With an outer top inset of 44, a subview starting at y = 30 gets 14 and one starting at y = 60
  // gets 0.
  const UIEdgeInsets outer = superview_->safeAreaInsets();
  const CGSize size = superview_->frame.size;
  return {std::max(0.0, outer.top - frame.minY()), std::max(0.0, outer.left - frame.minX()),
          std::max(0.0, outer.bottom - (size.height - frame.maxY())),
          std::max(0.0, outer.right - (size.width - frame.maxX()))};
}

void UIView::updateConstraintsIfNeeded() {
  if (needsUpdateConstraints_) {
    // Cleared before the call, so a request made inside updateConstraints survives for the next
    // pass.
    needsUpdateConstraints_ = false;
    updateConstraints();
  }
  for (auto& child : subviews()) child->updateConstraintsIfNeeded();
}

void UIView::layoutIfNeeded() {
  updateConstraintsIfNeeded();
  resolveConstraints(*this);
  struct Walk {
    static void run(UIView& v) {
      // Runs before the children are fetched, so subviews added here are laid out in the same
      // pass.
      v.layoutSubviews();
      for (auto& child : v.subviews()) run(*child);
    }
  };
  Walk::run(*this);
}

bool UIView::pointInside(CGPoint point, const UIEvent*) const { return bounds().contains(point); }

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, const UIEvent* event) {
  if (hidden || !userInteractionEnabled || alpha < 0.01 || !pointInside(point, event)) {
    return nullptr;
  }
  const auto children = subviews_;
  // Goes from the last child to the first, so the front-most view wins where siblings overlap. The
  // copy keeps the iteration valid if an overridden hitTest changes the hierarchy.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const CGPoint inChild{point.x - (*it)->frame.minX(), point.y - (*it)->frame.minY()};
    if (auto hit = (*it)->hitTest(inChild, event)) return hit;
  }
  return sharedAs<UIView>();
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
  // A controller's view passes to its controller, which in turn continues to its presenter or to
  // this view's superview.
  if (owner_ != nullptr) return owner_->weak_from_this().lock();
  return superview();
}

}  // namespace dvz
