/*
 * Answers which parts a device model has by comparing its marketing name with fixed lists. A part
 * of a name stands for a whole family, while a full name is compared where a family would take in
 * too much. Both comparisons are case-sensitive, and nothing is kept between calls. A name that no
 * list covers, even an empty one, has a Home button and none of the other parts.
 */
#include "platform/device/model_parts.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

namespace dvz {
namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// A model has the lens when its name contains one of `contains` or equals one of `equals`.
struct ModelRows {
  std::initializer_list<std::string_view> contains;
  std::initializer_list<std::string_view> equals;
};

// One hit in either list is enough, so the order of the rows does not change the answer.
bool matches(const ModelRows& rows, const std::string& model) {
  for (std::string_view part : rows.contains) {
    if (contains(model, part)) return true;
  }
  for (std::string_view name : rows.equals) {
    if (model == name) return true;
  }
  return false;
}

// "iPhone 12 Pro" also covers "iPhone 12 Pro Max" but not "iPhone 12". "iPhone X" is compared
// whole, because as a part it would take in "iPhone XR" as well.
const ModelRows kMacroModels = {
    {"iPhone 11 Pro", "iPhone XS", "iPhone 12 Pro", "iPhone 13 Pro", "iPhone 14 Pro",
     "iPhone 15 Pro", "iPhone 16"},
    {"iPhone 7 Plus", "iPhone 8 Plus", "iPhone X"},
};
// The iPhone rows cover each generation with its variants, such as "iPhone 11 Pro Max"; the iPads
// are single models, named in full.
const ModelRows kUltrawideModels = {
    {"iPhone 11", "iPhone 12", "iPhone 13", "iPhone 14", "iPhone 15", "iPhone 16"},
    {"iPad Pro 12.9 Inch 4th Generation", "iPad Pro 11 Inch 2nd Generation"},
};

// Compared whole, so each Plus and Max needs an entry of its own, and "iPhone XR" stays out.
constexpr std::array<std::string_view, 9> k3DTouchModels = {
    "iPhone 6s",     "iPhone 6s Plus", "iPhone 7",  "iPhone 7 Plus", "iPhone 8",
    "iPhone 8 Plus", "iPhone X",       "iPhone XS", "iPhone XS Max",
};

}  // namespace

bool modelHasHomeButton(const std::string& model) {
  // These stop the search with false: "iPhone X" covers the XS and XR names too, and "iPad Pro 11
  // Inch" every generation of that size.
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
  // The lists name the exceptions, so a new model without a Home button has to be added above.
  return true;
}

bool modelHasMuteSwitch(const std::string& model) {
  // Matches unspaced identifiers too: one the name table does not know is passed on as it is, and
  // "iPhone99,1" still counts as an iPhone.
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
  // The first part takes in "iPhone 15 Pro Max" and leaves out "iPhone 15" and "iPhone 15 Plus".
  return contains(model, "iPhone 15 Pro") || contains(model, "iPhone 16");
}

bool modelHasHeadphoneJack(const std::string& model) {
  // Each digit covers its variants: "iPhone 6" also finds "iPhone 6 Plus" and "iPhone 6s".
  for (std::string_view part : {"iPhone 3", "iPhone 4", "iPhone 5", "iPhone 6"}) {
    if (contains(model, part)) return true;
  }
  // Compared exactly: the model table's "iPhone SE" is not in this list.
  static constexpr std::array<std::string_view, 21> kNames = {
      "iPhone SE (1st generation)",
      "iPad 2",
      "iPad 3",
      "iPad 4",
      "iPad 5",
      "iPad 6",
      "iPad 7",
      "iPad 8",
      "iPad 9",
      "iPad Mini",
      "iPad Mini 2",
      "iPad Mini 3",
      "iPad Mini 4",
      "iPad Mini 5",
      "iPad Air",
      "iPad Air 2",
      "iPad Air 3",
      "iPad Pro 12.9 Inch 1st Generation",
      "iPad Pro 12.9 Inch 2nd Generation",
      "iPad Pro 9.7 Inch",
      "iPad Pro 10.5 Inch"};
  // Whole names keep "iPad Air" from matching "iPad Air 4", which is not in the list.
  for (std::string_view name : kNames) {
    if (model == name) return true;
  }
  // Found as a part, so any generation written after it matches.
  return contains(model, "iPod Touch");
}

bool modelHasMacroCamera(const std::string& model) { return matches(kMacroModels, model); }
bool modelHasUltrawideCamera(const std::string& model) { return matches(kUltrawideModels, model); }

bool modelHas3DTouch(const std::string& model) {
  return std::find(k3DTouchModels.begin(), k3DTouchModels.end(), model) != k3DTouchModels.end();
}

}  // namespace dvz
