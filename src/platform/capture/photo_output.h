#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/capture_session.h"
#include "platform/capture/photo_capture_delegate.h"
#include "platform/foundation/data.h"

namespace dvz {

using AVVideoSettings = std::map<std::string, std::string>;

// The settings of one photo request.
class AVCapturePhotoSettings {
 public:
  // JPEG, the default format.
  static std::shared_ptr<AVCapturePhotoSettings> photoSettings();
  static std::shared_ptr<AVCapturePhotoSettings> photoSettingsWithFormat(AVVideoSettings format);

  explicit AVCapturePhotoSettings(AVVideoSettings format);
  const AVVideoSettings& format() const { return format_; }
  std::int64_t uniqueID() const { return uniqueID_; }

 private:
  AVVideoSettings format_;
  std::int64_t uniqueID_;
};

// What the output settled on for a request.
class AVCaptureResolvedPhotoSettings {
 public:
  explicit AVCaptureResolvedPhotoSettings(std::int64_t uniqueID) : uniqueID_(uniqueID) {}
  std::int64_t uniqueID() const { return uniqueID_; }

 private:
  std::int64_t uniqueID_;
};

// Bracketed captures are never asked for; the sample-buffer callback always gets none.
class AVCaptureBracketedStillImageSettings {};

// The finished photo: its encoded file data, when the capture produced any.
class AVCapturePhoto {
 public:
  explicit AVCapturePhoto(NSDataPtr data) : data_(std::move(data)) {}
  NSDataPtr fileDataRepresentation() const { return data_; }

 private:
  NSDataPtr data_;
};

// AVCapturePhotoOutput: takes photos from the camera of its session's video connection. Each
// request ends in exactly one delegate callback (see AVCapturePhotoCaptureDelegate), in a
// main-queue task of its own; a delegate that is gone by then hears nothing.
class AVCapturePhotoOutput : public AVCaptureOutput, public std::enable_shared_from_this<AVCapturePhotoOutput> {
 public:
  void setPreparedPhotoSettingsArray_completionHandler(
      std::vector<std::shared_ptr<AVCapturePhotoSettings>> settings,
      std::function<void(bool prepared, const NSErrorPtr& error)> completion = {});
  const std::vector<std::shared_ptr<AVCapturePhotoSettings>>& preparedPhotoSettingsArray() const {
    return prepared_;
  }

  void capturePhotoWithSettings_delegate(const std::shared_ptr<AVCapturePhotoSettings>& settings,
                                         std::weak_ptr<AVCapturePhotoCaptureDelegate> delegate);

  // The JPEG data of a photo sample buffer (the preview buffer adds nothing); none without one.
  static NSDataPtr JPEGPhotoDataRepresentationForJPEGSampleBuffer_previewPhotoSampleBuffer(
      const CMSampleBufferRef& photoSampleBuffer, const CMSampleBufferRef& previewPhotoSampleBuffer);

 private:
  std::vector<std::shared_ptr<AVCapturePhotoSettings>> prepared_;
};

}  // namespace dvz
