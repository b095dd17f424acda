/*
 * Paints a camera frame with cairo: colour bars at the top, an optional black-and-white picture
 * held up over them, and a caption band below. Later layers cover earlier ones, so the drawing
 * order matters. The finished surface is then copied into a tightly packed RGB image, and the
 * cairo objects are released.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "platform/codecs/codecs.h"

namespace dvz::codecs {
namespace {

constexpr int kBarCount = 8;

void fillRect(cairo_t* cr, double x, double y, double w, double h, const std::uint8_t rgb[3]) {
  cairo_set_source_rgb(cr, rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void drawBars(cairo_t* cr) {
  for (int i = 0; i < kBarCount; ++i) {
    // Both edges come from the bar's index, so neighbours share an edge and rounding leaves no
    // gap. A frame 100 wide would have edges at 0, 12, 25, 37 and so on, ending at 100.
    const int left = i * kCameraFrameWidth / kBarCount;
    const int right = (i + 1) * kCameraFrameWidth / kBarCount;
    fillRect(cr, left, 0, right - left, kTestCardBarsHeight, testCardBars()[static_cast<std::size_t>(i)].data());
  }
}

// The caption's text loads the font machinery once; it is handed back when the process ends, so
// that nothing of it is left behind.
void releaseFontsAtExit() {
  // A static's initializer runs once, so the handler is registered once however many captions are
  // drawn.
  static const bool registered = [] {
    return std::atexit([] {
      // cairo's font caches hold fontconfig objects, so they are dropped before fontconfig shuts
      // down.
      cairo_debug_reset_static_data();
      FcFini();
    }) == 0;
  }();
  (void)registered;
}

void drawCaption(cairo_t* cr, const TestCard& card) {
  releaseFontsAtExit();
  const std::uint8_t band[3] = {40, 40, 40};
  fillRect(cr, 0, kTestCardBarsHeight, kCameraFrameWidth, kCameraFrameHeight - kTestCardBarsHeight,
           band);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 30);
  const std::string title = card.cameraName + " (" + card.position + ")";
  // The point is the left end of the text's baseline, not its top corner.
  cairo_move_to(cr, 24, kTestCardBarsHeight + 56);
  cairo_show_text(cr, title.c_str());
  char time[64];
  // The padding keeps the milliseconds at three digits: 12005 becomes "t = 12.005 s".
  std::snprintf(time, sizeof time, "t = %lld.%03lld s", static_cast<long long>(card.timeMs / 1000),
                static_cast<long long>(card.timeMs % 1000));
  cairo_set_font_size(cr, 26);
  cairo_move_to(cr, 24, kTestCardBarsHeight + 110);
  cairo_show_text(cr, time);
}

// The picture on a white card, as large as the bars allow, with a margin of two modules.
void drawHeldUp(cairo_t* cr, const HeldUpPicture& picture) {
  // The loops index modules by size, so a picture whose two disagree is not drawn.
  if (picture.size <= 0 ||
      picture.modules.size() != static_cast<std::size_t>(picture.size) * static_cast<std::size_t>(picture.size)) {
    return;
  }
  const int side = kTestCardBarsHeight - 20;
  // The 4 is the margin, two modules on either side. Whole pixels keep the edges sharp: a side of
  // 300 and 25 modules give 300 / 29 = 10 pixels per module and a card of 290.
  const int module = std::max(1, side / (picture.size + 4));
  const int card = module * (picture.size + 4);
  const int left = (kCameraFrameWidth - card) / 2;
  const int top = (kTestCardBarsHeight - card) / 2;
  const std::uint8_t white[3] = {255, 255, 255};
  const std::uint8_t black[3] = {0, 0, 0};
  fillRect(cr, left, top, card, card, white);
  for (int y = 0; y < picture.size; ++y) {
    for (int x = 0; x < picture.size; ++x) {
      // The card is already white, so only the modules with value 0 are painted.
      if (picture.modules[static_cast<std::size_t>(y * picture.size + x)] != 0) continue;
      fillRect(cr, left + (x + 2) * module, top + (y + 2) * module, module, module, black);
    }
  }
}

// cairo's RGB24 keeps each pixel in a native-endian 32-bit word, 0x00RRGGBB.
RgbImage packedRgb(cairo_surface_t* surface) {
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  RgbImage image;
  image.width = kCameraFrameWidth;
  image.height = kCameraFrameHeight;
  image.rgb.resize(static_cast<std::size_t>(kCameraFrameWidth) * kCameraFrameHeight * 3);
  std::uint8_t* out = image.rgb.data();
  for (int y = 0; y < kCameraFrameHeight; ++y) {
    // Rows are stride bytes apart, which may be more than the pixels of one row take up.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < kCameraFrameWidth; ++x) {
      // Shifting the word's value works in either byte order: 0x00FF8000 gives 255, 128, 0.
      const std::uint32_t word = row[x];
      *out++ = static_cast<std::uint8_t>(word >> 16);
      *out++ = static_cast<std::uint8_t>(word >> 8);
      *out++ = static_cast<std::uint8_t>(word);
    }
  }
  return image;
}

}  // namespace

RgbImage drawTestCard(const TestCard& card) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kCameraFrameWidth, kCameraFrameHeight);
  cairo_t* cr = cairo_create(surface);
  drawBars(cr);
  if (card.heldUp) drawHeldUp(cr, *card.heldUp);
  drawCaption(cr, card);
  cairo_destroy(cr);
  RgbImage image = packedRgb(surface);
  // The pixel data belongs to the surface, so it is released only after the copy.
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace dvz::codecs
