/*
 * Forwards each JPEG call to the media module; when the module could not be opened, callers get
 * empty data or no value, just as for an ordinary failure.
 */
#include "platform/media/jpeg_codec.h"

#include "platform/media/media_module.h"

namespace dvz {

NSData encodeJpeg(const RgbImage& image, int quality) {
  MediaModule* media = mediaModule();
  return media ? media->encodeJpeg(image, quality) : NSData{};
}

std::optional<RgbImage> decodeJpeg(const NSData& data) {
  MediaModule* media = mediaModule();
  return media ? media->decodeJpeg(data) : std::nullopt;
}

std::optional<JpegSize> jpegSize(const NSData& data) {
  MediaModule* media = mediaModule();
  return media ? media->jpegSize(data) : std::nullopt;
}

}  // namespace dvz
