/*
 * Creates images from registered names, JPEG data or lists of frames. Still and GIF assets live in
 * two separate process-wide tables, so a name registered in one is not found through the other,
 * and registration must come before lookup.
 */
#include "platform/ui/image.h"

#include <map>
#include <utility>

#include "platform/media/jpeg_codec.h"

namespace dvz {
namespace {
std::map<std::string, CGSize>& assets() {
  // Built on first use, so registration during static initialisation does not depend on file
  // order.
  static std::map<std::string, CGSize> names;
  return names;
}

struct GifAsset {
  std::size_t frames = 1;
  double duration = 0;
};

std::map<std::string, GifAsset>& gifAssets() {
  static std::map<std::string, GifAsset> names;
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
  // The name comes from the size alone: 640 by 480 gives "photo 640x480", and two pictures of that
  // size share it.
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

void UIImage::resetForTesting() {
  assets().clear();
  gifAssets().clear();
}

std::shared_ptr<UIImage> UIImage::animatedImageWithImages(
    std::string name, std::vector<std::shared_ptr<UIImage>> images, double duration) {
  auto image = std::make_shared<UIImage>(std::move(name));
  // Read before the list is moved away. The first frame must not be null; an empty list leaves the
  // size at zero.
  if (!images.empty()) image->size_ = images.front()->size();
  image->images_ = std::move(images);
  image->duration_ = duration;
  return image;
}

// A GIF asset is loaded frame by frame into one animated image.
std::shared_ptr<UIImage> UIImage::gifImageWithName(const std::string& name) {
  const auto it = gifAssets().find(name);
  if (it == gifAssets().end()) return nullptr;
  std::vector<std::shared_ptr<UIImage>> frames;
  // Frames count from 1: three frames of "spin" become "spin frame 1" to "spin frame 3". They
  // carry no size, so the animated image has none either.
  for (std::size_t i = 0; i < it->second.frames; ++i) {
    frames.push_back(std::make_shared<UIImage>(name + " frame " + std::to_string(i + 1)));
  }
  return animatedImageWithImages(name, std::move(frames), it->second.duration);
}

void UIImage::registerGifAssetName(const std::string& name, std::size_t frames, double duration) {
  // At least one frame is kept, so a loaded GIF always counts as animated.
  gifAssets().insert_or_assign(name, GifAsset{frames == 0 ? 1 : frames, duration});
}

}  // namespace dvz
