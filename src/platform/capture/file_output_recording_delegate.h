#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/error.h"

namespace dvz {

class AVCaptureConnection;
class AVCaptureOutput;
class NSURL;

// Told when a movie-file output starts and finishes writing its file.
// Every operation is optional: an adopter overrides those it handles.
class AVCaptureFileOutputRecordingDelegate {
 public:
  virtual ~AVCaptureFileOutputRecordingDelegate() = default;

  // The file at `outputFileURL` is closed: complete, or, with `error`, not written at all.
  virtual void captureOutput_didFinishRecordingToOutputFileAtURL_fromConnections_error(
      AVCaptureOutput& /*output*/, const NSURL& /*outputFileURL*/,
      const std::vector<std::shared_ptr<AVCaptureConnection>>& /*connections*/,
      const NSErrorPtr& /*error*/) {}
};

}  // namespace dvz
