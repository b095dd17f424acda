/*
 * Finds the device's marketing name and sorts devices into broad classes by that name. The machine
 * identifier is read from uname, looked up in a fixed table and cached, so later calls of
 * modelName() touch neither uname nor the table. The class is derived from the text of the name,
 * not from the identifier, so the wording in the table matters to deviceClassFor. The cache is the
 * only state that changes, and one mutex guards it.
 */
#include "core/device_model.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <optional>

#include "platform/device/device_info.h"

namespace dvz {

namespace {

// Several identifiers may share a name, as "iPhone9,1" and "iPhone9,3" do. The row count is part
// of the type: one row too many does not compile, while a count set too high leaves rows with an
// empty identifier and name at the end. Check deviceClassFor when adding or rewording a name.
constexpr std::array<ModelNameEntry, 134> kModelNames{{
    {"iPod5,1", "iPod Touch 5"},
    {"iPod7,1", "iPod Touch 6"},
    {"iPod9,1", "iPod Touch 7"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},
    {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4s"},
    {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5"},
    {"iPhone5,3", "iPhone 5c"},
    {"iPhone5,4", "iPhone 5c"},
    {"iPhone6,1", "iPhone 5s"},
    {"iPhone6,2", "iPhone 5s"},
    {"iPhone7,2", "iPhone 6"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"},
    {"iPhone8,4", "iPhone SE"},
    {"iPhone9,1", "iPhone 7"},
    {"iPhone9,3", "iPhone 7"},
    {"iPhone9,2", "iPhone 7 Plus"},
    {"iPhone9,4", "iPhone 7 Plus"},
    {"iPhone10,1", "iPhone 8"},
    {"iPhone10,4", "iPhone 8"},
    {"iPhone10,2", "iPhone 8 Plus"},
    {"iPhone10,5", "iPhone 8 Plus"},
    {"iPhone10,3", "iPhone X"},
    {"iPhone10,6", "iPhone X"},
    {"iPhone11,1", "iPhone XR"},
    {"iPhone11,8", "iPhone XR"},
    {"iPhone11,2", "iPhone XS"},
    {"iPhone11,3", "iPhone XS"},
    {"iPhone11,4", "iPhone XS Max"},
    {"iPhone11,5", "iPhone XS Max"},
    {"iPhone11,6", "iPhone XS Max"},
    {"iPhone12,1", "iPhone 11"},
    {"iPhone12,3", "iPhone 11 Pro"},
    {"iPhone12,5", "iPhone 11 Pro Max"},
    {"iPhone12,8", "iPhone SE 2nd Gen"},
    {"iPhone13,2", "iPhone 12"},
    {"iPhone13,1", "iPhone 12 Mini"},
    {"iPhone13,3", "iPhone 12 Pro"},
    {"iPhone13,4", "iPhone 12 Pro Max"},
    {"iPhone14,5", "iPhone 13"},
    {"iPhone14,4", "iPhone 13 Mini"},
    {"iPhone14,2", "iPhone 13 Pro"},
    {"iPhone14,3", "iPhone 13 Pro Max"},
    {"iPhone14,7", "iPhone 14"},
    {"iPhone14,8", "iPhone 14 Plus"},
    {"iPhone15,2", "iPhone 14 Pro"},
    {"iPhone15,3", "iPhone 14 Pro Max"},
    {"iPhone15,4", "iPhone 15"},
    {"iPhone15,5", "iPhone 15 Plus"},
    {"iPhone16,1", "iPhone 15 Pro"},
    {"iPhone16,2", "iPhone 15 Pro Max"},
    {"iPhone17,3", "iPhone 16"},
    {"iPhone17,4", "iPhone 16 Plus"},
    {"iPhone17,1", "iPhone 16 Pro"},
    {"iPhone17,2", "iPhone 16 Pro Max"},
    {"iPad2,1", "iPad 2"},
    {"iPad2,2", "iPad 2"},
    {"iPad2,3", "iPad 2"},
    {"iPad2,4", "iPad 2"},
    {"iPad3,1", "iPad 3"},
    {"iPad3,2", "iPad 3"},
    {"iPad3,3", "iPad 3"},
    {"iPad3,4", "iPad 4"},
    {"iPad3,5", "iPad 4"},
    {"iPad3,6", "iPad 4"},
    {"iPad6,11", "iPad 5"},
    {"iPad6,12", "iPad 5"},
    {"iPad7,5", "iPad 6"},
    {"iPad7,6", "iPad 6"},
    {"iPad7,11", "iPad 7"},
    {"iPad7,12", "iPad 7"},
    {"iPad11,6", "iPad 8"},
    {"iPad11,7", "iPad 8"},
    {"iPad12,1", "iPad 9"},
    {"iPad12,2", "iPad 9"},
    {"iPad4,1", "iPad Air"},
    {"iPad4,2", "iPad Air"},
    {"iPad4,3", "iPad Air"},
    {"iPad5,3", "iPad Air 2"},
    {"iPad5,4", "iPad Air 2"},
    {"iPad11,3", "iPad Air 3"},
    {"iPad11,4", "iPad Air 3"},
    {"iPad13,1", "iPad Air 4"},
    {"iPad13,2", "iPad Air 4"},
    {"iPad2,5", "iPad Mini"},
    {"iPad2,6", "iPad Mini"},
    {"iPad2,7", "iPad Mini"},
    {"iPad4,4", "iPad Mini 2"},
    {"iPad4,5", "iPad Mini 2"},
    {"iPad4,6", "iPad Mini 2"},
    {"iPad4,7", "iPad Mini 3"},
    {"iPad4,8", "iPad Mini 3"},
    {"iPad4,9", "iPad Mini 3"},
    {"iPad5,1", "iPad Mini 4"},
    {"iPad5,2", "iPad Mini 4"},
    {"iPad11,1", "iPad Mini 5"},
    {"iPad11,2", "iPad Mini 5"},
    {"iPad14,1", "iPad Mini 6"},
    {"iPad14,2", "iPad Mini 6"},
    {"iPad6,3", "iPad Pro 9.7 Inch"},
    {"iPad6,4", "iPad Pro 9.7 Inch"},
    {"iPad7,3", "iPad Pro 10.5 Inch"},
    {"iPad7,4", "iPad Pro 10.5 Inch"},
    {"iPad8,1", "iPad Pro 11 Inch"},
    {"iPad8,2", "iPad Pro 11 Inch"},
    {"iPad8,3", "iPad Pro 11 Inch"},
    {"iPad8,4", "iPad Pro 11 Inch"},
    {"iPad8,9", "iPad Pro 11 Inch 2nd Generation"},
    {"iPad8,10", "iPad Pro 11 Inch 2nd Generation"},
    {"iPad13,4", "iPad Pro 11 Inch 3rd Generation"},
    {"iPad13,5", "iPad Pro 11 Inch 3rd Generation"},
    {"iPad13,6", "iPad Pro 11 Inch 3rd Generation"},
    {"iPad13,7", "iPad Pro 11 Inch 3rd Generation"},
    {"iPad6,7", "iPad Pro 12.9 Inch 1st Generation"},
    {"iPad6,8", "iPad Pro 12.9 Inch 1st Generation"},
    {"iPad7,1", "iPad Pro 12.9 Inch 2nd Generation"},
    {"iPad7,2", "iPad Pro 12.9 Inch 2nd Generation"},
    {"iPad8,5", "iPad Pro 12.9 Inch 3rd Generation"},
    {"iPad8,6", "iPad Pro 12.9 Inch 3rd Generation"},
    {"iPad8,7", "iPad Pro 12.9 Inch 3rd Generation"},
    {"iPad8,8", "iPad Pro 12.9 Inch 3rd Generation"},
    {"iPad8,11", "iPad Pro 12.9 Inch 4th Generation"},
    {"iPad8,12", "iPad Pro 12.9 Inch 4th Generation"},
    {"iPad13,8", "iPad Pro 12.9 Inch 5th Generation"},
    {"iPad13,9", "iPad Pro 12.9 Inch 5th Generation"},
    {"iPad13,10", "iPad Pro 12.9 Inch 5th Generation"},
    {"iPad13,11", "iPad Pro 12.9 Inch 5th Generation"},
    {"AppleTV5,3", "Apple TV"},
    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
}};

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// Guards cachedModelName. Both are initialised at compile time, so modelName() can be called even
// from another file's static initialiser.
constinit std::mutex modelNameMutex;
constinit std::optional<std::string> cachedModelName;

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const ModelNameEntry> modelNameTable() { return kModelNames; }

std::string modelNameForIdentifier(const std::string& identifier) {
  // A linear search for the whole identifier: "iPhone1" finds nothing, although many rows begin
  // with it.
  const auto* row = std::find_if(kModelNames.begin(), kModelNames.end(),
                                 [&](const ModelNameEntry& e) { return e.identifier == identifier; });
  return row == kModelNames.end() ? identifier : std::string(row->name);
}

std::string machineIdentifier() {
  // Zeroed first, so that bytes uname does not write are skipped by the loop below.
  dvz::utsname info{};
  dvz::uname(&info);
  std::string identifier;
  for (char byte : info.machine) {
    // A zero byte is passed over and does not end the loop: the bytes 'A', 0, 'B' would give "AB".
    if (byte != '\0') identifier.push_back(byte);
  }
  return identifier;
}

std::string modelName() {
  // Held through the lookup, so that two first callers cannot both fill the cache, and until the
  // result has been copied out, so that a reset cannot clear the string during the copy.
  std::lock_guard lock(modelNameMutex);
  if (!cachedModelName) cachedModelName = modelNameForIdentifier(machineIdentifier());
  return *cachedModelName;
}

DeviceClass deviceClassFor(const std::string& model) {
  // The substring tests also take in "iPhone 4s", "iPhone 5c" and "iPhone 5s". The SE is compared
  // whole, because a substring test would also catch "iPhone SE 2nd Gen", which belongs to Other.
  // An identifier returned unchanged, such as "iPhone5,9", has no space and so does not match
  // here.
  if (contains(model, "iPhone 4") || contains(model, "iPhone 5") || model == "iPhone SE") {
    return DeviceClass::SmallIPhone;
  }
  // Matches raw identifiers as well, so an iPad the table does not know is still classed as one.
  // What remains, such as iPods, newer iPhones and the simulator, is Other.
  if (contains(model, "iPad")) return DeviceClass::IPad;
  return DeviceClass::Other;
}

void resetModelNameForTesting() {
  // The same lock as in modelName(); the next call there reads the identifier afresh.
  std::lock_guard lock(modelNameMutex);
  cachedModelName.reset();
}

}  // namespace dvz
