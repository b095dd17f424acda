/*
 * Gives a colour a readable name for printing, or its components when no name fits.
 */
#include "platform/ui/color.h"

#include <cstdio>

namespace dvz {

std::string UIColor::description() const {
  static const std::pair<const char*, UIColor> kNamed[] = {
      {"black", blackColor()},       {"white", whiteColor()},
      {"clear", clearColor()},       {"red", redColor()},
      {"green", greenColor()},       {"blue", blueColor()},
      {"yellow", yellowColor()},     {"orange", orangeColor()},
      {"purple", purpleColor()},     {"brown", brownColor()},
      {"cyan", cyanColor()},         {"magenta", magentaColor()},
      {"gray", grayColor()},         {"lightGray", lightGrayColor()},
      {"darkGray", darkGrayColor()}, {"systemBlue", systemBlueColor()},
      {"systemRed", systemRedColor()},
  };
  // The comparison is exact, so a near match prints as numbers. So does a colour that is not in
  // the table: systemOrangeColor gives "rgba(1.000, 0.584, 0.000, 1.000)".
  for (const auto& [name, color] : kNamed) {
    if (color == *this) return name;
  }
  char text[64];
  std::snprintf(text, sizeof text, "rgba(%.3f, %.3f, %.3f, %.3f)", red_, green_, blue_, alpha_);
  return text;
}

}  // namespace dvz
