#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dvz {

class UIView;

enum class NSLayoutAttribute {
  NotAnAttribute,
  Left,
  Right,
  Top,
  Bottom,
  Leading,
  Trailing,
  Width,
  Height,
  CenterX,
  CenterY,
};

enum class NSLayoutRelation { LessThanOrEqual = -1, Equal = 0, GreaterThanOrEqual = 1 };

// One recorded constraint: item.attribute relation multiplier * toItem.toAttribute + constant.
// Either item may stand for a view's safe-area guide instead of the view. Items are held weakly;
// an active constraint is kept alive by the views it relates.
//
// The layout pass (resolveConstraints) handles the kinds the application lays out with: a view's
// centre, edges and size against its superview, the superview's safe area, a sibling, or a
// constant. Inequalities are resolved as equalities.
class NSLayoutConstraint : public std::enable_shared_from_this<NSLayoutConstraint> {
 public:
  static std::shared_ptr<NSLayoutConstraint> constraintWithItem(
      const std::shared_ptr<UIView>& item, NSLayoutAttribute attribute, NSLayoutRelation relation,
      const std::shared_ptr<UIView>& toItem, NSLayoutAttribute toAttribute, double multiplier,
      double constant);
  static void activateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);
  static void deactivateConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& list);

  std::shared_ptr<UIView> firstItem() const { return parts_.first.lock(); }
  NSLayoutAttribute firstAttribute() const { return parts_.firstAttribute; }
  bool firstItemIsSafeArea() const { return parts_.firstSafeArea; }
  NSLayoutRelation relation() const { return parts_.relation; }
  std::shared_ptr<UIView> secondItem() const { return parts_.second.lock(); }
  NSLayoutAttribute secondAttribute() const { return parts_.secondAttribute; }
  bool secondItemIsSafeArea() const { return parts_.secondSafeArea; }
  double multiplier() const { return parts_.multiplier; }
  // The items without taking a share of them (null once an item has gone), for the layout pass.
  const UIView* firstView() const { return parts_.first.expired() ? nullptr : firstView_; }
  const UIView* secondView() const { return parts_.second.expired() ? nullptr : secondView_; }

  double constant = 0;

  bool isActive() const { return active_; }
  void setActive(bool active);

  // "UILabel.top == UIView.safeArea.top + 65".
  std::string description() const;

  // Built through the anchors or constraintWithItem.
  struct Parts {
    std::weak_ptr<UIView> first;
    NSLayoutAttribute firstAttribute;
    bool firstSafeArea;
    NSLayoutRelation relation;
    std::weak_ptr<UIView> second;
    NSLayoutAttribute secondAttribute;
    bool secondSafeArea;
    double multiplier;
    double constant;
  };
  explicit NSLayoutConstraint(const Parts& parts);

 private:
  // How the constraint was built; its constant is the public field above, which may change.
  Parts parts_;
  const UIView* firstView_;
  const UIView* secondView_;
  bool active_ = false;
};

using NSLayoutConstraintPtr = std::shared_ptr<NSLayoutConstraint>;

// An anchor of a view or of its safe-area guide (leadingAnchor, centerXAnchor, widthAnchor, ...).
// The returned constraints are inactive until activated.
class NSLayoutAnchor {
 public:
  NSLayoutAnchor(std::weak_ptr<UIView> view, NSLayoutAttribute attribute, bool safeArea)
      : view_(std::move(view)), attribute_(attribute), safeArea_(safeArea) {}

  NSLayoutConstraintPtr constraintEqualToAnchor(const NSLayoutAnchor& other,
                                                double constant = 0) const;
  NSLayoutConstraintPtr constraintEqualToAnchor(const NSLayoutAnchor& other, double multiplier,
                                                double constant) const;
  NSLayoutConstraintPtr constraintGreaterThanOrEqualToAnchor(const NSLayoutAnchor& other,
                                                             double constant = 0) const;
  NSLayoutConstraintPtr constraintLessThanOrEqualToAnchor(const NSLayoutAnchor& other,
                                                          double constant = 0) const;
  // Width and height anchors only.
  NSLayoutConstraintPtr constraintEqualToConstant(double constant) const;

  NSLayoutAttribute attribute() const { return attribute_; }

 private:
  NSLayoutConstraintPtr make(NSLayoutRelation relation, const NSLayoutAnchor* other,
                             double multiplier, double constant) const;

  std::weak_ptr<UIView> view_;
  NSLayoutAttribute attribute_;
  bool safeArea_;
};

// A view's safe-area layout guide: the view's bounds less its safe-area insets.
class UILayoutGuide {
 public:
  explicit UILayoutGuide(std::weak_ptr<UIView> owningView) : view_(std::move(owningView)) {}
  std::shared_ptr<UIView> owningView() const { return view_.lock(); }

  NSLayoutAnchor leadingAnchor() const { return anchor(NSLayoutAttribute::Leading); }
  NSLayoutAnchor trailingAnchor() const { return anchor(NSLayoutAttribute::Trailing); }
  NSLayoutAnchor leftAnchor() const { return anchor(NSLayoutAttribute::Left); }
  NSLayoutAnchor rightAnchor() const { return anchor(NSLayoutAttribute::Right); }
  NSLayoutAnchor topAnchor() const { return anchor(NSLayoutAttribute::Top); }
  NSLayoutAnchor bottomAnchor() const { return anchor(NSLayoutAttribute::Bottom); }
  NSLayoutAnchor centerXAnchor() const { return anchor(NSLayoutAttribute::CenterX); }
  NSLayoutAnchor centerYAnchor() const { return anchor(NSLayoutAttribute::CenterY); }
  NSLayoutAnchor widthAnchor() const { return anchor(NSLayoutAttribute::Width); }
  NSLayoutAnchor heightAnchor() const { return anchor(NSLayoutAttribute::Height); }

 private:
  NSLayoutAnchor anchor(NSLayoutAttribute a) const { return {view_, a, true}; }
  std::weak_ptr<UIView> view_;
};

// The layout pass: sets the frames of `root`'s subviews (and of `root` itself, when it has a
// superview) from their active constraints, superviews before subviews.
void resolveConstraints(UIView& root);

}  // namespace dvz
