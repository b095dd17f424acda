/*
 * Turns layout constraints into view frames by direct substitution, one view at a time, rather
 * than by solving them all together. resolveConstraints walks the tree from the root; for each
 * view with a superview, its active constraints become known edges, centres and sizes on two
 * independent axes, from which a new frame is worked out. Anchors and constraintWithItem only
 * build constraint objects; setActive then lists them in the views concerned, which is where the
 * walk finds them. Other views' frames are read as they stand at that moment, so the order of the
 * walk matters.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/ui/view.h"

namespace dvz {
namespace {

// NotAnAttribute falls to the vertical axis, where Axis::set ignores it.
bool isHorizontal(NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Leading:
    case NSLayoutAttribute::Trailing:
    case NSLayoutAttribute::Width:
    case NSLayoutAttribute::CenterX:
      return true;
    default:
      return false;
  }
}

const char* attributeName(NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::Left:
      return "left";
    case NSLayoutAttribute::Right:
      return "right";
    case NSLayoutAttribute::Top:
      return "top";
    case NSLayoutAttribute::Bottom:
      return "bottom";
    case NSLayoutAttribute::Leading:
      return "leading";
    case NSLayoutAttribute::Trailing:
      return "trailing";
    case NSLayoutAttribute::Width:
      return "width";
    case NSLayoutAttribute::Height:
      return "height";
    case NSLayoutAttribute::CenterX:
      return "centerX";
    case NSLayoutAttribute::CenterY:
      return "centerY";
    case NSLayoutAttribute::NotAnAttribute:
      break;
  }
  return "none";
}

// Leading is read as the left edge and trailing as the right, whatever the writing direction;
// Axis::set pairs them the same way, and the two must agree.
double valueOf(const CGRect& r, NSLayoutAttribute a) {
  switch (a) {
    case NSLayoutAttribute::Left:
    case NSLayoutAttribute::Leading:
      return r.minX();
    case NSLayoutAttribute::Right:
    case NSLayoutAttribute::Trailing:
      return r.maxX();
    case NSLayoutAttribute::CenterX:
      return r.midX();
    case NSLayoutAttribute::Width:
      return r.width();
    case NSLayoutAttribute::Top:
      return r.minY();
    case NSLayoutAttribute::Bottom:
      return r.maxY();
    case NSLayoutAttribute::CenterY:
      return r.midY();
    case NSLayoutAttribute::Height:
      return r.height();
    case NSLayoutAttribute::NotAnAttribute:
      break;
  }
  return 0;
}

const UIView* topOf(const UIView* v) {
  while (const UIView* s = v->superviewPointer()) v = s;
  return v;
}

// `item`'s rectangle (or its safe area's) in the coordinates of `space`, the constrained view's
// superview; none when the two share no ancestor.
std::optional<CGRect> rectIn(const UIView& item, bool safeArea, const UIView& space) {
  CGRect r = item.bounds();
  // The insets are relative to the item's own bounds, so they are taken off before the rectangle
  // is moved into another view's coordinates.
  if (safeArea) r = r.insetBy(item.safeAreaInsets());
  if (&item == &space) return r;
  const UIView* up = item.superviewPointer();
  // Its child or its sibling shares its top-most ancestor.
  const bool near = up != nullptr && (up == &space || up == space.superviewPointer());
  // Views in separate trees have no common coordinates, so the caller drops the constraint. The
  // walk to the top of both trees is skipped for the common relatives tested above.
  if (!near && topOf(&item) != topOf(&space)) return std::nullopt;
  // Going through window coordinates works for any two views of one tree: an item at (30, 100) and
  // a space at (10, 40) in the window put the item's origin at (20, 60).
  const CGPoint a = item.originInWindow(), b = space.originInWindow();
  r.origin.x += a.x - b.x;
  r.origin.y += a.y - b.y;
  return r;
}

// What the constraints say about one axis of a view: its low edge, high edge, centre and size.
struct Axis {
  // An empty slot means no constraint spoke of it. Each slot holds one value, so a later
  // constraint on the same edge replaces an earlier one.
  std::optional<double> low, high, mid, size;
  void set(NSLayoutAttribute a, double v) {
    switch (a) {
      case NSLayoutAttribute::Left:
      case NSLayoutAttribute::Leading:
      case NSLayoutAttribute::Top:
        low = v;
        break;
      case NSLayoutAttribute::Right:
      case NSLayoutAttribute::Trailing:
      case NSLayoutAttribute::Bottom:
        high = v;
        break;
      case NSLayoutAttribute::CenterX:
      case NSLayoutAttribute::CenterY:
        mid = v;
        break;
      case NSLayoutAttribute::Width:
      case NSLayoutAttribute::Height:
        size = v;
        break;
      case NSLayoutAttribute::NotAnAttribute:
        break;
    }
  }
  // Solves for (origin, length) given the current ones and the intrinsic length (< 0: none).
  void solve(double& origin, double& length, double intrinsic, bool useIntrinsic) const {
    // An explicit size wins over edges, and any pair of edge and centre gives the length by
    // doubling half of it: high 110 and mid 60 give 100. If nothing settles the length, the
    // current one stays.
    if (size) {
      length = *size;
    } else if (low && high) {
      length = *high - *low;
    } else if (low && mid) {
      length = 2 * (*mid - *low);
    } else if (high && mid) {
      length = 2 * (*high - *mid);
    } else if (useIntrinsic && intrinsic >= 0) {
      length = intrinsic;
    }
    // The length must be settled first, since the high edge and the centre place the origin
    // through it: mid 60 with length 40 gives origin 40. The low edge wins when several are known;
    // with none, the origin stays.
    if (low) {
      origin = *low;
    } else if (high) {
      origin = *high - length;
    } else if (mid) {
      origin = *mid - length / 2;
    }
  }
};

// Whether `other` lies inside `view` (`super` being the view's superview): never the superview
// itself or a sibling, whose ancestors are the superview's.
bool inside(const UIView& other, const UIView& view, const UIView& super) {
  // The view itself counts as not inside, so that an aspect ratio is resolved as the view's own
  // constraint.
  if (&other == &view || &other == &super || other.superviewPointer() == &super) return false;
  return other.isDescendantOfView(&view);
}

// One pass over the view's constraints; true when some constraint relates the view to itself
// (an aspect ratio), which needs a second pass on the new size.
bool resolveViewOnce(UIView& view, const UIView& super) {
  // The frame is copied once, so every constraint of this pass sees the same starting size, even
  // one that refers to the view itself.
  const CGRect current = view.frame;
  bool selfReference = false;
  Axis x, y;
  bool any = false;
  for (const auto& c : view.constraintList()) {
    const UIView* first = c->firstView();
    const UIView* second = c->secondView();
    if (!first || !c->isActive()) continue;
    NSLayoutAttribute mine;
    std::optional<double> value;
    // A constraint is listed by both of its views, so this decides which one moves. The first item
    // does, unless the second lies inside it; then the descendant adjusts to its ancestor, in the
    // branch for the second item.
    if (first == &view && !(second && inside(*second, view, super))) {
      mine = c->firstAttribute();
      if (!second) {
        value = c->constant;
      } else if (auto r = rectIn(*second, c->secondItemIsSafeArea(), super)) {
        selfReference = selfReference || second == &view;
        // Only the size of the view itself is meaningful here, and it is the size from before this
        // pass.
        const CGRect ref = second == &view ? CGRect{{0, 0}, current.size} : *r;
        value = c->multiplier() * valueOf(ref, c->secondAttribute()) + c->constant;
      }
    } else if (second == &view && view.isDescendantOfView(first) && first != &view &&
               c->multiplier() != 0) {
      // Written from the other side (superview.centerX == view.centerX): solve for this view.
      mine = c->secondAttribute();
      if (auto r = rectIn(*first, c->firstItemIsSafeArea(), super)) {
        // Inverts first = second * multiplier + constant, hence the test for a zero multiplier: a
        // superview centre of 160 with constant 10 and multiplier 1 puts this view's centre at
        // 150.
        value = (valueOf(*r, c->firstAttribute()) - c->constant) / c->multiplier();
      }
    } else {
      continue;
    }
    if (!value) continue;
    (isHorizontal(mine) ? x : y).set(mine, *value);
    any = true;
  }
  // A view that no constraint positions or sizes keeps the frame it was given, and its intrinsic
  // size is never asked for.
  if (!any) return false;
  const CGSize intrinsic = view.intrinsicContentSize();
  // The intrinsic size fills a missing length only for views that have opted out of autoresizing;
  // the others keep the length of their frame.
  const bool useIntrinsic = !view.translatesAutoresizingMaskIntoConstraints;
  CGRect f = current;
  x.solve(f.origin.x, f.size.width, intrinsic.width, useIntrinsic);
  y.solve(f.origin.y, f.size.height, intrinsic.height, useIntrinsic);
  view.frame = f;
  return selfReference;
}

void resolveView(UIView& view) {
  const UIView* super = view.superviewPointer();
  // With width == 2 * height, height == 50 and an empty frame, the first pass sets the height to
  // 50 but reads the old height for the width; the second makes the width 100. There is no third
  // pass. A root without a superview keeps its frame.
  if (super && resolveViewOnce(view, *super)) resolveViewOnce(view, *super);
}

void resolveTree(UIView& view) {
  // The parent goes first because its children are measured against its new bounds. Children
  // follow in subview order, so a view tied to an earlier sibling sees that sibling's new frame.
  resolveView(view);
  for (const auto& child : view.subviewList()) resolveTree(*child);
}

}  // namespace

// The parts refer to the views weakly, since the views own their active constraints and owning
// them back would form a cycle. Resolving reads `constant`, not the copy that stays in the parts.
NSLayoutConstraint::NSLayoutConstraint(const Parts& p)
    : constant(p.constant),
      parts_(p),
      firstView_(p.first.lock().get()),
      secondView_(p.second.lock().get()) {}

std::shared_ptr<NSLayoutConstraint> NSLayoutConstraint::constraintWithItem(
    const std::shared_ptr<UIView>& item, NSLayoutAttribute attribute, NSLayoutRelation relation,
    const std::shared_ptr<UIView>& toItem, NSLayoutAttribute toAttribute, double multiplier,
    double constant) {
  // Neither side refers to a safe area here; anchors can. A null `toItem` makes a constraint on
  // the constant alone, for which resolving ignores the multiplier.
  return std::make_shared<NSLayoutConstraint>(
      Parts{item, attribute, false, relation, toItem, toAttribute, false, multiplier, constant});
}

void NSLayoutConstraint::activateConstraints(const std::vector<NSLayoutConstraintPtr>& list) {
  for (const auto& c : list) c->setActive(true);
}

void NSLayoutConstraint::deactivateConstraints(const std::vector<NSLayoutConstraintPtr>& list) {
  for (const auto& c : list) c->setActive(false);
}

// An active constraint is listed by both of its views, which keep it alive.
void NSLayoutConstraint::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  // Requires that a shared_ptr already owns the constraint. Holding `self` also keeps it alive
  // through the loop when erasing it from a list drops the last other reference.
  auto self = shared_from_this();
  for (const auto& view : {parts_.first.lock(), parts_.second.lock()}) {
    if (!view) continue;
    // The lookup keeps a constraint that relates a view to itself from being listed twice, as both
    // parts then lead to the same list.
    auto& list = view->constraints_;
    auto at = std::find(list.begin(), list.end(), self);
    if (active && at == list.end()) list.push_back(self);
    if (!active && at != list.end()) list.erase(at);
  }
}

std::string NSLayoutConstraint::description() const {
  auto name = [](const std::shared_ptr<UIView>& v, bool safe) {
    return (v ? v->className() : std::string("?")) + (safe ? ".safeArea" : "");
  };
  std::ostringstream os;
  os << name(firstItem(), parts_.firstSafeArea) << "." << attributeName(parts_.firstAttribute) << " "
     << (parts_.relation == NSLayoutRelation::Equal             ? "=="
         : parts_.relation == NSLayoutRelation::LessThanOrEqual ? "<="
                                                          : ">=")
     << " ";
  if (auto s = secondItem()) {
    os << name(s, parts_.secondSafeArea) << "." << attributeName(parts_.secondAttribute);
    if (parts_.multiplier != 1) os << " * " << parts_.multiplier;
    // The sign is printed as an operator and the constant without it, giving for example
    // "UILabel.width == UIView.width * 2 - 10"; a multiplier of 1 and a constant of 0 are left
    // out.
    if (constant != 0)
      os << (constant < 0 ? " - " : " + ") << (constant < 0 ? -constant : constant);
  } else {
    os << constant;
  }
  return os.str();
}

// A null `other` leaves the second side empty, which marks a constraint on a constant. The result
// is not yet listed by any view; setActive does that.
NSLayoutConstraintPtr NSLayoutAnchor::make(NSLayoutRelation relation, const NSLayoutAnchor* other,
                                           double multiplier, double constant) const {
  NSLayoutConstraint::Parts p{view_,
                              attribute_,
                              safeArea_,
                              relation,
                              other ? other->view_ : std::weak_ptr<UIView>(),
                              other ? other->attribute_ : NSLayoutAttribute::NotAnAttribute,
                              other ? other->safeArea_ : false,
                              multiplier,
                              constant};
  return std::make_shared<NSLayoutConstraint>(p);
}

NSLayoutConstraintPtr NSLayoutAnchor::constraintEqualToAnchor(const NSLayoutAnchor& other,
                                                              double constant) const {
  return make(NSLayoutRelation::Equal, &other, 1, constant);
}
NSLayoutConstraintPtr NSLayoutAnchor::constraintEqualToAnchor(const NSLayoutAnchor& other,
                                                              double multiplier,
                                                              double constant) const {
  return make(NSLayoutRelation::Equal, &other, multiplier, constant);
}
NSLayoutConstraintPtr NSLayoutAnchor::constraintGreaterThanOrEqualToAnchor(
    const NSLayoutAnchor& other, double constant) const {
  return make(NSLayoutRelation::GreaterThanOrEqual, &other, 1, constant);
}
NSLayoutConstraintPtr NSLayoutAnchor::constraintLessThanOrEqualToAnchor(const NSLayoutAnchor& other,
                                                                        double constant) const {
  return make(NSLayoutRelation::LessThanOrEqual, &other, 1, constant);
}
NSLayoutConstraintPtr NSLayoutAnchor::constraintEqualToConstant(double constant) const {
  return make(NSLayoutRelation::Equal, nullptr, 1, constant);
}

void resolveConstraints(UIView& root) { resolveTree(root); }

}  // namespace dvz
