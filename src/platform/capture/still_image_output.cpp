/*
 * Turns one request for a still into one call of the handler. The picture's JPEG data or an error
 * goes through a shared adapter, which packs the data into a sample buffer and does nothing when
 * there is no handler. A connection other than this output's video connection ends in an error;
 * otherwise the adapter travels with the capture.
 */
#include "platform/capture/still_image_output.h"

#include "platform/capture/picture_capture.h"
#include "platform/dispatch/main_queue.h"

namespace dvz {

void AVCaptureStillImageOutput::captureStillImageAsynchronouslyFromConnection_completionHandler(
    const std::shared_ptr<AVCaptureConnection>& connection,
    std::function<void(const CMSampleBufferRef& buffer, const NSErrorPtr& error)> handler) {
  auto deliver = [handler = std::move(handler)](NSDataPtr jpeg, NSErrorPtr error) {
    if (!handler) return;
    CMSampleBufferRef buffer;
    if (jpeg) buffer = std::make_shared<const CMSampleBuffer>(CMSampleBuffer{std::move(jpeg)});
    handler(buffer, error);
  };
  if (!connection || connection != connectionWithMediaType(AVMediaTypeVideo)) {
    // Queued rather than called here, so that the handler does not run before this method has
    // returned to its caller.
    MainQueue::main().async([deliver] {
      deliver(nullptr, std::make_shared<NSError>(NSError{AVFoundationErrorDomain,
                                                          AVErrorNoActiveVideoConnection,
                                                          "No active and enabled video connection"}));
    });
    return;
  }
  takePicture(*this, std::move(deliver));
}

NSDataPtr AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(
    const CMSampleBufferRef& buffer) {
  return buffer ? buffer->jpeg : nullptr;
}

}  // namespace dvz
