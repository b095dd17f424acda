#include "platform/capture/camera_scene.h"

#include "platform/capture/capture_device.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/media_module.h"

namespace dvz {

RgbImage drawTestCard(const TestCard& card) {
  MediaModule* media = mediaModule();
  return media ? media->drawTestCard(card) : RgbImage{};
}

RgbImage cameraFrame(const AVCaptureDevice& camera, TimePoint time) {
  const CaptureHardware& hardware = simulatedHardware<CaptureHardware>();
  TestCard card;
  card.cameraName = camera.localizedName();
  card.position = camera.position() == AVCaptureDevicePosition::Front ? "front" : "back";
  card.timeMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(time - MainQueue::main().startTime())
          .count();
  card.heldUp = hardware.heldUp ? &*hardware.heldUp : nullptr;
  return drawTestCard(card);
}

}  // namespace dvz
