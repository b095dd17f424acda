/*
 * Turns the machine identifier into a marketing name, cached under one mutex, and sorts names into
 * device classes by their text.
 */
#include "core/device_model.h"

#include <mutex>
#include <optional>

#include "platform/device/device_info.h"

namespace dvz {

namespace {

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

constinit std::mutex modelNameMutex;
constinit std::optional<std::string> cachedModelName;

}  // namespace

std::string machineIdentifier() {
  dvz::utsname info{};
  dvz::uname(&info);
  std::string identifier;
  for (char byte : info.machine) {
    if (byte != '\0') identifier.push_back(byte);
  }
  return identifier;
}

std::string modelName() {
  // Held across the lookup, so concurrent first callers do it once; the returned copy outlives a
  // later reset.
  std::lock_guard lock(modelNameMutex);
  if (!cachedModelName) cachedModelName = modelNameForIdentifier(machineIdentifier());
  return *cachedModelName;
}

DeviceClass deviceClassFor(const std::string& model) {
  // Substrings make "iPhone 5s" small, while the whole-name match sends "iPhone SE (2nd
  // generation)" on to Other.
  if (contains(model, "iPhone 4") || contains(model, "iPhone 5") || model == "iPhone SE") {
    return DeviceClass::SmallIPhone;
  }
  if (contains(model, "iPad")) return DeviceClass::IPad;
  return DeviceClass::Other;
}

void resetModelNameForTesting() {
  std::lock_guard lock(modelNameMutex);
  cachedModelName.reset();
}

}  // namespace dvz
