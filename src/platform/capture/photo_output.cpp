/*
 * Turns photo requests into delegate callbacks. Settings draw their id from a shared counter when
 * they are built; a capture hands the picture-taking to `takePicture` and passes on its data and
 * error in the callback form that suits the system version. The JPEG accessor at the end undoes
 * the wrapping that the sample-buffer form adds.
 */
#include "platform/capture/photo_output.h"

#include "platform/capture/capture_types.h"
#include "platform/capture/picture_capture.h"
#include "platform/device/device_info.h"
#include "platform/dispatch/main_queue.h"

namespace dvz {
namespace {

// Ids start at 1 and are shared by settings objects and by requests made without settings, so the
// two cannot collide.
std::int64_t nextPhotoID() {
  static std::int64_t id = 0;
  return ++id;
}

}  // namespace

std::shared_ptr<AVCapturePhotoSettings> AVCapturePhotoSettings::photoSettings() {
  return photoSettingsWithFormat({{AVVideoCodecKey, AVVideoCodecJPEG}});
}

std::shared_ptr<AVCapturePhotoSettings> AVCapturePhotoSettings::photoSettingsWithFormat(
    AVVideoSettings format) {
  return std::make_shared<AVCapturePhotoSettings>(std::move(format));
}

AVCapturePhotoSettings::AVCapturePhotoSettings(AVVideoSettings format)
    : format_(std::move(format)), uniqueID_(nextPhotoID()) {}

void AVCapturePhotoOutput::setPreparedPhotoSettingsArray_completionHandler(
    std::vector<std::shared_ptr<AVCapturePhotoSettings>> settings,
    std::function<void(bool prepared, const NSErrorPtr& error)> completion) {
  prepared_ = std::move(settings);
  // The completion runs in a later task, never inside this call, and reports success whatever the
  // settings hold.
  if (completion) MainQueue::main().async([completion] { completion(true, nullptr); });
}

void AVCapturePhotoOutput::capturePhotoWithSettings_delegate(
    const std::shared_ptr<AVCapturePhotoSettings>& settings,
    std::weak_ptr<AVCapturePhotoCaptureDelegate> delegate) {
  // Settings used for two requests give both the same id.
  const std::int64_t id = settings ? settings->uniqueID() : nextPhotoID();
  // The request keeps the output alive until its callback, as the platform does.
  auto self = shared_from_this();
  const bool sampleBufferForm = !systemVersionAtLeast(11);
  takePicture(*this, [self, delegate, id, sampleBufferForm](NSDataPtr jpeg, NSErrorPtr error) {
    auto listener = delegate.lock();
    if (!listener) return;
    if (sampleBufferForm) {
      // Stays null when the capture gave no data, so an empty result reaches the listener as a
      // null buffer with a null error.
      CMSampleBufferRef buffer;
      if (jpeg) buffer = std::make_shared<const CMSampleBuffer>(CMSampleBuffer{jpeg});
      listener
          ->captureOutput_didFinishProcessingPhotoSampleBuffer_previewPhotoSampleBuffer_resolvedSettings_bracketSettings_error(
              *self, buffer, nullptr, AVCaptureResolvedPhotoSettings(id), nullptr, error);
      return;
    }
    // The photo object is made even on failure; its data is then null, so listeners must look at
    // the data or the error, not at the object.
    listener->captureOutput_didFinishProcessingPhoto_error(
        *self, std::make_shared<AVCapturePhoto>(jpeg), error);
  });
}

NSDataPtr AVCapturePhotoOutput::JPEGPhotoDataRepresentationForJPEGSampleBuffer_previewPhotoSampleBuffer(
    const CMSampleBufferRef& photoSampleBuffer, const CMSampleBufferRef&) {
  return photoSampleBuffer ? photoSampleBuffer->jpeg : nullptr;
}

}  // namespace dvz
