#include "platform/capture/capture_device.h"

#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/audio_session.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {
namespace {

CaptureHardware& hardware() { return simulatedHardware<CaptureHardware>(); }

}  // namespace

AVAuthorizationStatus AVCaptureDevice::authorizationStatusForMediaType(
    const AVMediaType& mediaType) {
  if (mediaType == AVMediaTypeVideo) return hardware().cameraStatus;
  if (mediaType == AVMediaTypeAudio) {
    switch (AVAudioSession::sharedInstance()->recordPermission()) {
      case AVAudioSessionRecordPermission::Undetermined:
        return AVAuthorizationStatus::NotDetermined;
      case AVAudioSessionRecordPermission::Denied:
        return AVAuthorizationStatus::Denied;
      case AVAudioSessionRecordPermission::Granted:
        return AVAuthorizationStatus::Authorized;
    }
  }
  return AVAuthorizationStatus::Authorized;
}

void AVCaptureDevice::requestAccessForMediaType(const AVMediaType& mediaType,
                                                std::function<void(bool granted)> handler) {
  if (mediaType == AVMediaTypeAudio) {
    AVAudioSession::sharedInstance()->requestRecordPermission(std::move(handler));
    return;
  }
  const AVAuthorizationStatus status = authorizationStatusForMediaType(mediaType);
  if (mediaType != AVMediaTypeVideo || status != AVAuthorizationStatus::NotDetermined) {
    const bool granted = status == AVAuthorizationStatus::Authorized;
    MainQueue::main().async([handler = std::move(handler), granted] {
      if (handler) handler(granted);
    });
    return;
  }
  PermissionPrompts::ask(PermissionKind::Camera, hardware().cameraAnswer,
                         [handler = std::move(handler)](bool allow) {
                           hardware().cameraStatus =
                               allow ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied;
                           MainQueue::main().async([handler, allow] {
                             if (handler) handler(allow);
                           });
                         });
}

}  // namespace dvz
