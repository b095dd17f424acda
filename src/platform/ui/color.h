/*
 * Holds a colour as four doubles and offers the named colours as factories that build a new value
 * per call. Nothing changes a component in place: a different alpha comes from a copy, so a colour
 * can be passed and stored freely. Printing goes through description(), which compares against
 * these same factories.
 */
#pragma once

#include <ostream>
#include <string>

namespace dvz {

// UIColor: an immutable RGBA colour, so it is a value here; equal components are equal colours.
class UIColor {
 public:
  // The components are stored as given, without clamping to 0 to 1. The constructor is not
  // explicit, which is what lets the factories return a braced list.
  constexpr UIColor(double red, double green, double blue, double alpha)
      : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

  static UIColor colorWithRed(double red, double green, double blue, double alpha) {
    return {red, green, blue, alpha};
  }
  static UIColor colorWithWhite(double white, double alpha) { return {white, white, white, alpha}; }

  static UIColor blackColor() { return {0, 0, 0, 1}; }
  static UIColor whiteColor() { return {1, 1, 1, 1}; }
  // Black with alpha 0. It equals blackColor().colorWithAlphaComponent(0) but not white with alpha
  // 0, although neither would show.
  static UIColor clearColor() { return {0, 0, 0, 0}; }
  static UIColor redColor() { return {1, 0, 0, 1}; }
  static UIColor greenColor() { return {0, 1, 0, 1}; }
  static UIColor blueColor() { return {0, 0, 1, 1}; }
  static UIColor yellowColor() { return {1, 1, 0, 1}; }
  static UIColor orangeColor() { return {1, 0.5, 0, 1}; }
  static UIColor purpleColor() { return {0.5, 0, 0.5, 1}; }
  static UIColor brownColor() { return {0.6, 0.4, 0.2, 1}; }
  static UIColor cyanColor() { return {0, 1, 1, 1}; }
  static UIColor magentaColor() { return {1, 0, 1, 1}; }
  static UIColor grayColor() { return colorWithWhite(0.5, 1); }
  static UIColor lightGrayColor() { return colorWithWhite(2.0 / 3.0, 1); }
  static UIColor darkGrayColor() { return colorWithWhite(1.0 / 3.0, 1); }
  // Components known as bytes are written as fractions of 255, here about 0.231 and 0.188.
  static UIColor systemRedColor() { return {1, 59.0 / 255.0, 48.0 / 255.0, 1}; }
  // The tint of system buttons.
  static UIColor systemBlueColor() { return {0, 122.0 / 255.0, 1, 1}; }
  static UIColor systemPurpleColor() { return {175.0 / 255.0, 82.0 / 255.0, 222.0 / 255.0, 1}; }
  static UIColor systemOrangeColor() { return {1, 149.0 / 255.0, 0, 1}; }
  static UIColor systemGreenColor() { return {52.0 / 255.0, 199.0 / 255.0, 89.0 / 255.0, 1}; }
  static UIColor systemYellowColor() { return {1, 204.0 / 255.0, 0, 1}; }

  double red() const { return red_; }
  double green() const { return green_; }
  double blue() const { return blue_; }
  double alpha() const { return alpha_; }
  UIColor colorWithAlphaComponent(double alpha) const { return {red_, green_, blue_, alpha}; }

  // "white", "lightGray", ... for the named colours, else "rgba(0.000, 0.478, 1.000, 1.000)".
  std::string description() const;

  // Compares the doubles exactly: 122.0 / 255.0 is not equal to a rounded 0.478.
  bool operator==(const UIColor&) const = default;

 private:
  double red_, green_, blue_, alpha_;
};

inline std::ostream& operator<<(std::ostream& os, const UIColor& c) {
  return os << c.description();
}

}  // namespace dvz
