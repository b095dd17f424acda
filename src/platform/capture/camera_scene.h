#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/capture/capture_hardware.h"
#include "platform/dispatch/clock.h"
#include "platform/media/jpeg_codec.h"

namespace dvz {

class AVCaptureDevice;

// The one frame source of the simulated cameras: every capture (photos, stills, video, code
// reading) takes the picture a camera sees from here.
//
// A camera sees a test card: eight colour bars across the upper two thirds, and below them the
// camera's name and position and the time of the frame; whatever the operator holds up stands at
// the centre of the bars.
inline constexpr int kCameraFrameWidth = 640;
inline constexpr int kCameraFrameHeight = 480;

struct TestCard {
  std::string cameraName;  // "Front Camera"
  std::string position;    // "front", "back"
  std::int64_t timeMs = 0;
  const HeldUpPicture* heldUp = nullptr;
};

// The bars from left to right: white, yellow, cyan, green, magenta, red, blue, black.
inline const std::array<std::array<std::uint8_t, 3>, 8>& testCardBars() {
  static constexpr std::array<std::array<std::uint8_t, 3>, 8> bars = {{
      {255, 255, 255},
      {255, 255, 0},
      {0, 255, 255},
      {0, 255, 0},
      {255, 0, 255},
      {255, 0, 0},
      {0, 0, 255},
      {0, 0, 0},
  }};
  return bars;
}
// Where the bars end (exclusive) and the caption band begins.
inline constexpr int kTestCardBarsHeight = kCameraFrameHeight * 2 / 3;

// The card as a picture; a blank one when the media module cannot be opened.
RgbImage drawTestCard(const TestCard& card);
// What `camera` sees at `time` (on the main queue's clock) on the current simulated device; the
// card's time is the run's, counted from the main queue's start.
RgbImage cameraFrame(const AVCaptureDevice& camera, TimePoint time);

}  // namespace dvz
