#include "platform/ui/image.h"

#include <map>

namespace dvz {
namespace {
std::map<std::string, CGSize>& assets() {
  static std::map<std::string, CGSize> names;
  return names;
}
}  // namespace

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
  auto it = assets().find(name);
  if (it == assets().end()) return nullptr;
  return std::make_shared<UIImage>(name, it->second);
}

void UIImage::registerAssetName(const std::string& name, CGSize size) {
  assets().insert_or_assign(name, size);
}

bool UIImage::isAssetRegistered(const std::string& name) { return assets().count(name) != 0; }

void UIImage::resetForTesting() { assets().clear(); }

}  // namespace dvz
