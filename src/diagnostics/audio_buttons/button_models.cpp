/*
 * Answers which keys a model has by comparing its marketing name with short lists; no state is
 * kept and the calls need no order. Families are found by substring and single iPad models by
 * their whole name. A name that no list matches, even an empty one, is reported with a Home button
 * but without a mute switch or an Action Button.
 */
#include "diagnostics/audio_buttons/button_models.h"

#include <array>
#include <string_view>

namespace dvz {
namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

bool modelHasHomeButton(const std::string& model) {
  // Substrings cover a family's variants: "iPhone X" also rules out "iPhone XR", and "iPhone 12"
  // rules out "iPhone 12 Pro Max".
  for (std::string_view part : {"iPhone X", "iPhone 11", "iPhone 12", "iPhone 13", "iPhone 14",
                                "iPhone 15", "iPad Pro 11 Inch"}) {
    if (contains(model, part)) return false;
  }
  static constexpr std::array<std::string_view, 7> kWithout = {
      "iPad Mini 6",
      "iPad Air 4",
      "iPad Air 3",
      "iPad Pro 12.9 Inch 3rd Generation",
      "iPad Pro 12.9 Inch 2nd Generation",
      "iPad Pro 12.9 Inch 4th Generation",
      "iPad Pro 12.9 Inch 5th Generation"};
  for (std::string_view name : kWithout) {
    if (model == name) return false;
  }
  return true;
}

bool modelHasMuteSwitch(const std::string& model) {
  if (contains(model, "iPhone")) return true;
  // Compared as they stand: the model table names the first iPad Mini and iPad Air without the
  // "1", so those report no switch.
  static constexpr std::array<std::string_view, 7> kIPads = {
      "iPad Mini 1", "iPad Mini 2", "iPad Mini 3", "iPad Air 1", "iPad 2", "iPad 3", "iPad 4"};
  for (std::string_view name : kIPads) {
    if (model == name) return true;
  }
  return false;
}

bool modelHasActionButton(const std::string& model) {
  // "iPhone 15 Pro Max" matches the first part, a plain "iPhone 15" does not.
  return contains(model, "iPhone 15 Pro") || contains(model, "iPhone 16");
}

}  // namespace dvz
