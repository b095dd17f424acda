#pragma once

namespace dvz {

// Told when a movie-file output starts and finishes writing its file.
// Every operation is optional: an adopter overrides those it handles.
class AVCaptureFileOutputRecordingDelegate {
 public:
  virtual ~AVCaptureFileOutputRecordingDelegate() = default;
};

}  // namespace dvz
