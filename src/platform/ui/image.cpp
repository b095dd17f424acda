#include "platform/ui/image.h"

#include <map>

#include "platform/media/jpeg_codec.h"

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

std::shared_ptr<UIImage> UIImage::imageWithData(const NSDataPtr& data) {
  if (!data) return nullptr;
  const auto size = jpegSize(*data);
  if (!size) return nullptr;
  auto image = std::make_shared<UIImage>(
      "photo " + std::to_string(size->width) + "x" + std::to_string(size->height),
      CGSize{static_cast<double>(size->width), static_cast<double>(size->height)});
  image->data_ = data;
  return image;
}

void UIImage::registerAssetName(const std::string& name, CGSize size) {
  assets().insert_or_assign(name, size);
}

bool UIImage::isAssetRegistered(const std::string& name) { return assets().count(name) != 0; }

void UIImage::resetForTesting() { assets().clear(); }

}  // namespace dvz
