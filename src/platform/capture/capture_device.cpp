#include "platform/capture/capture_device.h"

#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/audio_session.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {
namespace {

CaptureHardware& hardware() { return simulatedHardware<CaptureHardware>(); }

std::string cameraName(const SimulatedCamera& camera) {
  std::string name = camera.position == AVCaptureDevicePosition::Front ? "Front" : "Back";
  if (camera.type == AVCaptureDeviceTypeBuiltInTelephotoCamera) name += " Telephoto";
  if (camera.type == AVCaptureDeviceTypeBuiltInUltraWideCamera) name += " Ultra Wide";
  return name + " Camera";
}

std::shared_ptr<AVCaptureDevice> makeCamera(int index, const SimulatedCamera& camera) {
  return std::make_shared<AVCaptureDevice>(index, "camera-" + std::to_string(index),
                                           cameraName(camera), camera.type, camera.position,
                                           AVMediaTypeVideo, camera.hasTorch);
}

std::shared_ptr<AVCaptureDevice> makeMicrophone() {
  return std::make_shared<AVCaptureDevice>(-1, "microphone", "iPhone Microphone",
                                           AVCaptureDeviceTypeBuiltInMicrophone,
                                           AVCaptureDevicePosition::Unspecified, AVMediaTypeAudio,
                                           false);
}

}  // namespace

AVCaptureDevice::AVCaptureDevice(int index, std::string uniqueID, std::string name,
                                 AVCaptureDeviceType type, AVCaptureDevicePosition position,
                                 AVMediaType mediaType, bool torch)
    : index_(index),
      uniqueID_(std::move(uniqueID)),
      localizedName_(std::move(name)),
      deviceType_(std::move(type)),
      position_(position),
      mediaType_(std::move(mediaType)),
      hasTorch_(torch) {}

std::vector<std::shared_ptr<AVCaptureDevice>> AVCaptureDevice::devices() {
  const CaptureHardware& phone = hardware();
  std::vector<std::shared_ptr<AVCaptureDevice>> list;
  for (std::size_t i = 0; i < phone.cameras.size(); ++i) {
    if (!phone.cameras[i].missing) list.push_back(makeCamera(static_cast<int>(i), phone.cameras[i]));
  }
  if (phone.hasMicrophone) list.push_back(makeMicrophone());
  return list;
}

std::shared_ptr<AVCaptureDevice> AVCaptureDevice::defaultDeviceWithMediaType(
    const AVMediaType& mediaType) {
  std::shared_ptr<AVCaptureDevice> first;
  for (auto& device : devices()) {
    if (!device->hasMediaType(mediaType)) continue;
    if (!first) first = device;
    if (mediaType == AVMediaTypeVideo && device->position() == AVCaptureDevicePosition::Back &&
        device->deviceType() == AVCaptureDeviceTypeBuiltInWideAngleCamera) {
      return device;
    }
  }
  return first;
}

bool AVCaptureDevice::isConnected() const {
  const CaptureHardware& phone = hardware();
  if (index_ < 0) return phone.hasMicrophone;
  const auto i = static_cast<std::size_t>(index_);
  if (i >= phone.cameras.size()) return false;
  const SimulatedCamera& camera = phone.cameras[i];
  return !camera.missing && camera.type == deviceType_ && camera.position == position_;
}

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
