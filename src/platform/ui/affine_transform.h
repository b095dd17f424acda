#pragma once

#include <cmath>
#include <ostream>

namespace dvz {

// CGAffineTransform: a x b c d tx ty matrix, kept as a value and never applied to drawing.
struct CGAffineTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  bool operator==(const CGAffineTransform&) const = default;
};

inline constexpr CGAffineTransform CGAffineTransformIdentity{};

inline CGAffineTransform CGAffineTransformMakeScale(double sx, double sy) {
  return {sx, 0, 0, sy, 0, 0};
}

// `t` followed by a scale (CGAffineTransformScale).
inline CGAffineTransform CGAffineTransformScale(const CGAffineTransform& t, double sx, double sy) {
  return {t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty};
}

// A rotation by `angle` radians (CGAffineTransformMakeRotation).
inline CGAffineTransform CGAffineTransformMakeRotation(double angle) {
  return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
}

inline std::ostream& operator<<(std::ostream& os, const CGAffineTransform& t) {
  return os << "[" << t.a << " " << t.b << " " << t.c << " " << t.d << " " << t.tx << " " << t.ty
            << "]";
}

}  // namespace dvz
