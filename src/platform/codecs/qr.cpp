/*
 * Turns text into a QR code's grid of modules with libqrencode, and finds codes in a camera frame
 * with zbar. Encoding and reading are independent and keep no state between calls. Reading checks
 * the frame's size, reduces it to grey, scans it, and turns each symbol into a result with its
 * kind, its bounding box and, where the bytes pass the UTF-8 check, its text.
 */
#include <qrencode.h>
#include <zbar.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "platform/codecs/codecs.h"

namespace dvz::codecs {
namespace {

// Text is taken as valid UTF-8 by the code's readers; anything else is data without a text.
bool isUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const std::size_t extra = c < 0x80             ? 0
                              : (c & 0xE0) == 0xC0 ? 1
                              : (c & 0xF0) == 0xE0 ? 2
                              : (c & 0xF8) == 0xF0 ? 3
                                                   : 4;
    // The lead byte says how many bytes must follow. A byte that cannot lead fails, and so does a
    // character cut off by the end: with two bytes left and two more needed, 2 <= 2 stops before
    // the loop reads past the string.
    if (extra == 4 || bytes.size() - i <= extra) return extra == 0;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

}  // namespace

std::optional<HeldUpPicture> qrCodePicture(const std::string& text) {
  // The length is passed along, so zero bytes inside the text are encoded too. Version 0 lets the
  // library choose the smallest code that fits; empty or too long text gives null.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeData(static_cast<int>(text.size()),
                        reinterpret_cast<const unsigned char*>(text.data()), 0, QR_ECLEVEL_M),
      QRcode_free);
  if (!code) return std::nullopt;
  HeldUpPicture picture;
  picture.size = code->width;
  const std::size_t count =
      static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
  picture.modules.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The encoder's lowest bit is a dark module; the picture keeps 0 for black.
    picture.modules[i] = (code->data[i] & 1) != 0 ? 0 : 255;
  }
  return picture;
}

std::vector<FoundCode> readCodes(const RgbImage& frame) {
  std::vector<FoundCode> found;
  // The loop below reads three bytes per pixel without further checks, so the buffer must match
  // exactly: a 2 by 2 frame needs 12 bytes.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.rgb.size() !=
          static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height) * 3) {
    return found;
  }
  // zbar reads this buffer in place, so it must outlive the image; declared first, it is destroyed
  // last.
  std::vector<unsigned char> grey(static_cast<std::size_t>(frame.width) *
                                  static_cast<std::size_t>(frame.height));
  for (std::size_t i = 0; i < grey.size(); ++i) {
    const std::uint8_t* p = frame.rgb.data() + i * 3;
    // The weights add up to 1000, so the result fits a byte: white stays 255, and pure red gives
    // 76245 / 1000 = 76.
    grey[i] = static_cast<unsigned char>((p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000);
  }
  std::unique_ptr<zbar::zbar_image_scanner_t, void (*)(zbar::zbar_image_scanner_t*)> scanner(
      zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy);
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 1);
  // The code's bytes as they are: the decoder would otherwise guess at their character set.
  zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY, 1);
  std::unique_ptr<zbar::zbar_image_t, void (*)(zbar::zbar_image_t*)> image(
      zbar::zbar_image_create(), zbar::zbar_image_destroy);
  zbar::zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
  zbar::zbar_image_set_size(image.get(), static_cast<unsigned>(frame.width),
                            static_cast<unsigned>(frame.height));
  zbar::zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
  // Zero means nothing was found and a negative value an error; both give an empty list.
  if (zbar::zbar_scan_image(scanner.get(), image.get()) <= 0) return found;

  for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(image.get());
       symbol != nullptr; symbol = zbar::zbar_symbol_next(symbol)) {
    FoundCode code;
    code.kind = zbar::zbar_get_symbol_name(zbar::zbar_symbol_get_type(symbol));
    const char* data = zbar::zbar_symbol_get_data(symbol);
    // Built with the length, since binary data may hold zero bytes.
    const std::string bytes(data, zbar::zbar_symbol_get_data_length(symbol));
    if (isUtf8(bytes)) code.text = bytes;
    // Starting at the opposite extremes lets the first point set all four edges. Points (10, 20)
    // and (50, 60) give left 10, top 20, width 40 and height 40.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    const unsigned points = zbar::zbar_symbol_get_loc_size(symbol);
    for (unsigned i = 0; i < points; ++i) {
      const int x = zbar::zbar_symbol_get_loc_x(symbol, i);
      const int y = zbar::zbar_symbol_get_loc_y(symbol, i);
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
    // Without points the edges still hold their extremes, and subtracting them would overflow.
    if (points > 0) {
      code.left = left;
      code.top = top;
      code.width = right - left;
      code.height = bottom - top;
    }
    found.push_back(std::move(code));
  }
  return found;
}

}  // namespace dvz::codecs
