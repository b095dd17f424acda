#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/capture/capture_hardware.h"
#include "platform/media/jpeg_codec.h"

namespace dvz {

// QR codes as the simulated cameras meet them: drawn for the operator to hold up (libqrencode),
// and read back from what a camera sees (libzbar).

// The code of `text` (as bytes) as a picture to hold up; none when the text is too long for a code.
std::optional<HeldUpPicture> qrCodePicture(const std::string& text);

// One code found in a frame: its kind ("QR-Code", "EAN-13", ...), the text it carries (none when
// its data is not text) and where it lies, in pixels of the frame.
struct FoundCode {
  std::string kind;
  std::optional<std::string> text;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Every code a decoder reads in `frame`, in the decoder's order; none for a frame without one.
std::vector<FoundCode> readCodes(const RgbImage& frame);

}  // namespace dvz
