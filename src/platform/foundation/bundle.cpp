/*
 * Looks resource files up by name in one folder, which the single shared instance takes from the
 * compile-time DEVIZE_BUNDLE_DIR.
 */
#include "platform/foundation/bundle.h"

#include <filesystem>

namespace dvz {

NSBundle::NSBundle() { resetForTesting(); }

NSBundle& NSBundle::mainBundle() {
  static NSBundle bundle;
  return bundle;
}

void NSBundle::resetForTesting() { resourcePath_ = DEVIZE_BUNDLE_DIR; }

std::optional<std::string> NSBundle::pathForResource_ofType(const std::string& name,
                                                            const std::string& type) const {
  std::string file = name;
  // Name "beep" with type "wav" gives "beep.wav"; an empty type adds no dot.
  if (!type.empty()) file += "." + type;
  const std::filesystem::path path = std::filesystem::path(resourcePath_) / file;
  std::error_code ignored;
  // A folder of that name, or a file system error, counts as no resource instead of throwing.
  if (!std::filesystem::is_regular_file(path, ignored)) return std::nullopt;
  return path.string();
}

std::shared_ptr<NSURL> NSBundle::URLForResource_withExtension(const std::string& name,
                                                              const std::string& extension) const {
  const std::optional<std::string> path = pathForResource_ofType(name, extension);
  return path ? NSURL::fileURLWithPath(*path) : nullptr;
}

}  // namespace dvz
