#pragma once

namespace dvz {

// Told when an audio recorder finishes or fails to encode.
// Every operation is optional: an adopter overrides those it handles.
class AVAudioRecorderDelegate {
 public:
  virtual ~AVAudioRecorderDelegate() = default;
};

}  // namespace dvz
