/*
 * Supplies the value types for points, sizes and rectangles that views and layout calculate with.
 * A rectangle stores just its origin and size; edges and centres are worked out on each call, so
 * they follow any change to those fields.
 */
#pragma once

#include <ostream>

#include "platform/device/device_info.h"

namespace dvz {

using CGFloat = double;

struct CGPoint {
  CGFloat x = 0, y = 0;
  bool operator==(const CGPoint&) const = default;
};

struct CGSize {
  CGFloat width = 0, height = 0;
  bool operator==(const CGSize&) const = default;
};

// Frames are in the superview's coordinates; bounds always start at (0, 0) because no view here
// scrolls its content.
struct CGRect {
  CGPoint origin;
  CGSize size;

  CGFloat minX() const { return origin.x; }
  CGFloat minY() const { return origin.y; }
  CGFloat maxX() const { return origin.x + size.width; }
  CGFloat maxY() const { return origin.y + size.height; }
  CGFloat midX() const { return origin.x + size.width / 2; }
  CGFloat midY() const { return origin.y + size.height / 2; }
  CGFloat width() const { return size.width; }
  CGFloat height() const { return size.height; }
  // Half-open: the left and top edges are inside, the right and bottom are not, so neighbours
  // never both claim a point on their shared border. For (0, 0, 10, 10), x = 0 is inside and x =
  // 10 is not.
  bool contains(CGPoint p) const {
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
  }
  // Strict comparisons: rectangles that merely share an edge do not intersect (10 < 10 fails).
  bool intersects(const CGRect& o) const {
    return minX() < o.maxX() && o.minX() < maxX() && minY() < o.maxY() && o.minY() < maxY();
  }
  // Sizes are not clamped: a width of 10 with 6 off each side gives -2.
  CGRect insetBy(const UIEdgeInsets& in) const {
    return {{origin.x + in.left, origin.y + in.top},
            {size.width - in.left - in.right, size.height - in.top - in.bottom}};
  }
  bool operator==(const CGRect&) const = default;
};

inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat width, CGFloat height) {
  return {{x, y}, {width, height}};
}
inline constexpr CGRect CGRectZero{};

inline bool operator==(const UIEdgeInsets& a, const UIEdgeInsets& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

inline std::ostream& operator<<(std::ostream& os, const CGPoint& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const CGSize& s) {
  return os << s.width << "x" << s.height;
}
inline std::ostream& operator<<(std::ostream& os, const CGRect& r) {
  return os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << ", "
            << r.size.height << ")";
}

}  // namespace dvz
