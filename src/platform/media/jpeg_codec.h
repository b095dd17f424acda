#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/foundation/data.h"

namespace dvz {

// A picture as packed 8-bit RGB rows, top row first.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // width * height * 3 bytes

  const std::uint8_t* pixel(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) * 3;
  }
};

struct JpegSize {
  int width = 0;
  int height = 0;
};

// Baseline JPEG through libjpeg-turbo. Encoding needs a picture of at least one pixel whose bytes
// match its size; decoding trusts nothing in the data and fails, without output, on anything that
// is not a whole JPEG picture.
NSData encodeJpeg(const RgbImage& image, int quality = 90);
std::optional<RgbImage> decodeJpeg(const NSData& data);
// The picture's size from its header alone; none when the data does not start as a JPEG.
std::optional<JpegSize> jpegSize(const NSData& data);

}  // namespace dvz
