#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/affine_transform.h"
#include "platform/ui/color.h"
#include "platform/ui/geometry.h"
#include "platform/ui/gesture.h"
#include "platform/ui/layer.h"
#include "platform/ui/layout.h"
#include "platform/ui/responder.h"
#include "platform/ui/trait_collection.h"
#include "platform/ui/screen_changes.h"

namespace dvz {

class UIViewController;
class UIWindow;

enum class UIViewContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center };

// A size the layout pass may use when constraints leave a view's width or height open.
inline constexpr CGFloat UIViewNoIntrinsicMetric = -1;

// UIView. Views are always owned through std::shared_ptr; a superview owns its subviews and each
// subview knows its superview without owning it. Simple properties are plain fields; what has side
// effects (the hierarchy, the centre) goes through methods.
class UIView : public UIResponder {
 public:
  UIView();
  explicit UIView(CGRect frame);
  ~UIView() override;

  // The platform class name ("UIView", "UILabel", "MPVolumeSlider"), from the C++ type.
  virtual std::string className() const;

  // Hierarchy. subviews() is a copy, so a caller may remove views while it walks them.
  std::vector<std::shared_ptr<UIView>> subviews() const { return subviews_; }
  std::shared_ptr<UIView> superview() const;
  // The same lists without a copy, and the superview without taking a share of it, for walks
  // that change neither (the layout pass, the rendering).
  const std::vector<std::shared_ptr<UIView>>& subviewList() const { return subviews_; }
  const UIView* superviewPointer() const { return superview_; }
  void addSubview(const std::shared_ptr<UIView>& view);
  void insertSubviewAtIndex(const std::shared_ptr<UIView>& view, std::size_t index);
  void bringSubviewToFront(const std::shared_ptr<UIView>& view);
  void sendSubviewToBack(const std::shared_ptr<UIView>& view);
  void removeFromSuperview();
  bool isDescendantOfView(const UIView* view) const;  // true for the view itself
  std::shared_ptr<UIView> viewWithTag(long tag);

  // The window this view is in (walking up the superviews), if any.
  std::shared_ptr<UIWindow> window() const;
  // In a window, and neither this view nor any view above it (the window included) is hidden or
  // fully transparent.
  bool isVisibleInWindow() const;

  // Geometry. With a transform other than the identity, `frame` is the box around the transformed
  // bounds, which keep their size; the transform applies about the centre.
  CGRect frame;
  CGRect bounds() const { return {{0, 0}, isTransformed() ? boundsSize_ : frame.size}; }
  const CGAffineTransform& transform() const { return transform_; }
  void setTransform(const CGAffineTransform& transform);
  // Takes the size of `bounds` around the same centre; the bounds' origin stays (0, 0), since
  // nothing scrolls.
  virtual void setBounds(CGRect bounds);
  CGPoint center() const { return {frame.midX(), frame.midY()}; }
  void setCenter(CGPoint center);
  // The view's origin in window coordinates (the top-most ancestor's when not in a window).
  CGPoint originInWindow() const;
  CGPoint convertPointFromWindow(CGPoint point) const;
  CGPoint convertPointToWindow(CGPoint point) const;
  CGRect frameInWindow() const { return {originInWindow(), frame.size}; }
  // The device's insets for a view without superview (a controller's view, a window); for a
  // subview, the part of its superview's insets that it overlaps.
  UIEdgeInsets safeAreaInsets() const;

  // Appearance.
  Shown<bool> hidden = false;
  Shown<double> alpha = 1.0;
  Shown<std::optional<UIColor>> backgroundColor;
  // None while not set: the superview's tint shows.
  std::optional<UIColor> tintColor;
  UIViewContentMode contentMode = UIViewContentMode::ScaleToFill;
  long tag = 0;
  Shown<bool> userInteractionEnabled = true;
  // Recorded: every finger reaches the view it began on, whatever this says.
  bool multipleTouchEnabled = false;
  bool clipsToBounds = false;
  bool translatesAutoresizingMaskIntoConstraints = true;
  CALayer& layer() { return *layer_; }
  const CALayer& layer() const { return *layer_; }

  // Constraints: anchors, the active constraints that involve this view, and the layout pass.
  NSLayoutAnchor leadingAnchor() { return anchor(NSLayoutAttribute::Leading); }
  NSLayoutAnchor trailingAnchor() { return anchor(NSLayoutAttribute::Trailing); }
  NSLayoutAnchor leftAnchor() { return anchor(NSLayoutAttribute::Left); }
  NSLayoutAnchor rightAnchor() { return anchor(NSLayoutAttribute::Right); }
  NSLayoutAnchor topAnchor() { return anchor(NSLayoutAttribute::Top); }
  NSLayoutAnchor bottomAnchor() { return anchor(NSLayoutAttribute::Bottom); }
  NSLayoutAnchor centerXAnchor() { return anchor(NSLayoutAttribute::CenterX); }
  NSLayoutAnchor centerYAnchor() { return anchor(NSLayoutAttribute::CenterY); }
  NSLayoutAnchor widthAnchor() { return anchor(NSLayoutAttribute::Width); }
  NSLayoutAnchor heightAnchor() { return anchor(NSLayoutAttribute::Height); }
  UILayoutGuide safeAreaLayoutGuide() { return UILayoutGuide(sharedAs<UIView>()); }
  std::vector<NSLayoutConstraintPtr> constraints() const { return constraints_; }
  const std::vector<NSLayoutConstraintPtr>& constraintList() const { return constraints_; }
  void addConstraint(const NSLayoutConstraintPtr& constraint) { constraint->setActive(true); }
  void removeConstraint(const NSLayoutConstraintPtr& constraint) { constraint->setActive(false); }
  // Lets every view of this subtree that needs it update its constraints (superviews first),
  // then resolves the constraints and lets each view lay out its subviews.
  void layoutIfNeeded();
  // A view updates its constraints in the first layout pass that reaches it, and again in the
  // next pass after setNeedsUpdateConstraints.
  virtual void updateConstraints() {}
  void setNeedsUpdateConstraints() { needsUpdateConstraints_ = true; }
  bool needsUpdateConstraints() const { return needsUpdateConstraints_; }
  void updateConstraintsIfNeeded();
  // Layout runs when a controller appears and on layoutIfNeeded; nothing is deferred.
  void setNeedsLayout() {}
  virtual void layoutSubviews() {}
  // UIViewNoIntrinsicMetric where the view has no natural size.
  virtual CGSize intrinsicContentSize() const {
    return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
  }

  // Touches: the deepest visible, interactive view under `point` (in this view's coordinates).
  virtual std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event);
  virtual bool pointInside(CGPoint point, const UIEvent* event) const;
  std::shared_ptr<UIResponder> nextResponder() const override;
  // What the device's screen can do (its force-touch capability).
  UITraitCollection traitCollection() const;

  // Block animation: what `animations` changes takes effect at once, since nothing is drawn; the
  // completion runs with true once `duration` seconds have passed on the main queue.
  static void animateWithDuration_animations_completion(double duration,
                                                        const std::function<void()>& animations,
                                                        std::function<void(bool)> completion);
  static void animateWithDuration_animations(double duration,
                                             const std::function<void()>& animations) {
    animateWithDuration_animations_completion(duration, animations, {});
  }

  // Gesture recognisers attached to this view (a recogniser belongs to one view at a time).
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers() const {
    return gestureRecognizers_;
  }

  // The controller whose view this is, if any.
  UIViewController* viewController() const { return owner_; }

  // One line of the text rendering of the screen, empty for views that show no text of their own.
  virtual std::string renderLine() const { return {}; }
  // Whether the rendering walks into this view's subviews.
  virtual bool renderSubviews() const { return true; }

 private:
  friend class UIViewController;
  friend class NSLayoutConstraint;

  NSLayoutAnchor anchor(NSLayoutAttribute a) { return {sharedAs<UIView>(), a, false}; }
  bool isTransformed() const { return transform_ != CGAffineTransformIdentity; }
  void detach(const UIView* child);

  UIView* superview_ = nullptr;  // cleared by the superview when it goes
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::vector<NSLayoutConstraintPtr> constraints_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
  std::shared_ptr<CALayer> layer_ = std::make_shared<CALayer>();
  CGAffineTransform transform_ = CGAffineTransformIdentity;
  CGSize boundsSize_;  // the untransformed size, while transformed
  UIViewController* owner_ = nullptr;  // cleared by the controller when it goes
  bool needsUpdateConstraints_ = true;
};

using UIViewPtr = std::shared_ptr<UIView>;

}  // namespace dvz
