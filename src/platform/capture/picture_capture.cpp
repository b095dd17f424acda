/*
 * Takes one simulated picture after a delay and hands over its JPEG or an error. The camera and
 * the latency are fixed when the picture is asked for, while the connection state, the outcome and
 * the scene are read when the delay is over. Each path through the delayed task calls `deliver`
 * once.
 */
#include "platform/capture/picture_capture.h"

#include "platform/capture/capture_hardware.h"
#include "platform/capture/camera_scene.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"

namespace dvz {
namespace {

NSErrorPtr captureError(long code, std::string description) {
  return std::make_shared<NSError>(NSError{AVFoundationErrorDomain, code, std::move(description)});
}

}  // namespace

void takePicture(AVCaptureOutput& output,
                 std::function<void(NSDataPtr jpeg, NSErrorPtr error)> deliver) {
  const auto connection = output.connectionWithMediaType(AVMediaTypeVideo);
  std::shared_ptr<AVCaptureDevice> camera = connection ? connection->input()->device() : nullptr;
  const CaptureHardware& hardware = simulatedHardware<CaptureHardware>();
  MainQueue::main().after(
      milliseconds(hardware.captureLatencyMs), [camera, deliver = std::move(deliver)] {
        // A missing camera is reported only here, after the same delay, so `deliver` never runs
        // inside the `takePicture` call.
        if (!camera) {
          return deliver(nullptr, captureError(AVErrorNoActiveVideoConnection,
                                               "No active and enabled video connection"));
        }
        if (!camera->isConnected()) {
          return deliver(nullptr, captureError(AVErrorDeviceNotConnected, "Cannot Record"));
        }
        switch (simulatedHardware<CaptureHardware>().captureOutcome) {
          case PhotoCaptureOutcome::Ok: {
            // The frame shows the scene at delivery: with a latency of 300 ms, what the camera
            // sees 300 ms after the request.
            const RgbImage frame = cameraFrame(*camera, MainQueue::main().now());
            return deliver(std::make_shared<const NSData>(encodeJpeg(frame)), nullptr);
          }
          case PhotoCaptureOutcome::Empty:
            // With both arguments null, a null error alone does not mean that there is a picture.
            return deliver(nullptr, nullptr);
          case PhotoCaptureOutcome::Error:
            return deliver(nullptr, captureError(AVErrorUnknown, "The operation could not be completed"));
        }
      });
}

}  // namespace dvz
