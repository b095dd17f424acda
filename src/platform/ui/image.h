#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/data.h"
#include "platform/ui/geometry.h"

namespace dvz {

enum class UIImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

// UIImage: a named picture. Nothing is drawn, so an image is its name, an optional size and the
// rendering mode. The application declares its asset names once; imageNamed knows only those.
class UIImage {
 public:
  explicit UIImage(std::string name, CGSize size = {},
                   UIImageRenderingMode mode = UIImageRenderingMode::Automatic)
      : name_(std::move(name)), size_(size), mode_(mode) {}

  // None for a name that was never registered.
  static std::shared_ptr<UIImage> imageNamed(const std::string& name);
  // A picture from encoded data (JPEG), named "photo WxH" by its size; none for data that is not
  // a picture.
  static std::shared_ptr<UIImage> imageWithData(const NSDataPtr& data);
  // The encoded picture of an image made from data; none for a named asset.
  const NSDataPtr& data() const { return data_; }
  static void registerAssetName(const std::string& name, CGSize size = {});
  static bool isAssetRegistered(const std::string& name);
  static void resetForTesting();  // forgets every registered name

  // An animated picture: its frames, shown one after another over `duration` seconds.
  static std::shared_ptr<UIImage> animatedImageWithImages(
      std::string name, std::vector<std::shared_ptr<UIImage>> images, double duration);
  // The animated GIF asset `name`, loaded as one animated image; none for a name never declared
  // as a GIF asset.
  static std::shared_ptr<UIImage> gifImageWithName(const std::string& name);
  // Declares a GIF asset of `frames` frames lasting `duration` seconds.
  static void registerGifAssetName(const std::string& name, std::size_t frames, double duration);
  const std::vector<std::shared_ptr<UIImage>>& images() const { return images_; }
  double duration() const { return duration_; }
  bool isAnimated() const { return !images_.empty(); }

  const std::string& name() const { return name_; }
  CGSize size() const { return size_; }
  UIImageRenderingMode renderingMode() const { return mode_; }
  // A new image of the same picture drawn in `mode`.
  std::shared_ptr<UIImage> imageWithRenderingMode(UIImageRenderingMode mode) const {
    auto image = std::make_shared<UIImage>(*this);
    image->mode_ = mode;
    return image;
  }

 private:
  std::string name_;
  CGSize size_;
  UIImageRenderingMode mode_;
  NSDataPtr data_;
  std::vector<std::shared_ptr<UIImage>> images_;
  double duration_ = 0;
};

using UIImagePtr = std::shared_ptr<UIImage>;

}  // namespace dvz
