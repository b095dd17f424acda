#pragma once

#include <memory>

#include "platform/capture/sample_buffer.h"
#include "platform/foundation/error.h"

namespace dvz {

class AVCapturePhoto;
class AVCapturePhotoOutput;
class AVCaptureResolvedPhotoSettings;
class AVCaptureBracketedStillImageSettings;

// Told when a photo asked of a photo output has been taken, or has failed.
// Every operation is optional: an adopter overrides those it handles. Systems from 11 on call the
// finished-photo form, system 10 the sample-buffer form; each once per request, in a main-queue
// task of its own.
class AVCapturePhotoCaptureDelegate {
 public:
  virtual ~AVCapturePhotoCaptureDelegate() = default;

  virtual void captureOutput_didFinishProcessingPhoto_error(
      AVCapturePhotoOutput& /*output*/, const std::shared_ptr<AVCapturePhoto>& /*photo*/,
      const NSErrorPtr& /*error*/) {}
  virtual void
  captureOutput_didFinishProcessingPhotoSampleBuffer_previewPhotoSampleBuffer_resolvedSettings_bracketSettings_error(
      AVCapturePhotoOutput& /*output*/, const CMSampleBufferRef& /*photoSampleBuffer*/,
      const CMSampleBufferRef& /*previewPhotoSampleBuffer*/,
      const AVCaptureResolvedPhotoSettings& /*resolvedSettings*/,
      const AVCaptureBracketedStillImageSettings* /*bracketSettings*/,
      const NSErrorPtr& /*error*/) {}
};

}  // namespace dvz
