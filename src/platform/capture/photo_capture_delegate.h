#pragma once

namespace dvz {

// Told when a photo asked of a photo output has been taken, or has failed.
// Every operation is optional: an adopter overrides those it handles.
class AVCapturePhotoCaptureDelegate {
 public:
  virtual ~AVCapturePhotoCaptureDelegate() = default;
};

}  // namespace dvz
