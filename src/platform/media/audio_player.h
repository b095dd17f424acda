#pragma once

#include <memory>

#include "platform/foundation/url.h"

namespace dvz {

// Playback and recording objects of the audio tests; the runner only holds them.
class AVAudioPlayer {
 public:
  virtual ~AVAudioPlayer() = default;
};

class AVAudioRecorder {
 public:
  virtual ~AVAudioRecorder() = default;
};

class AVPlayerItem {
 public:
  virtual ~AVPlayerItem() = default;
};

}  // namespace dvz
