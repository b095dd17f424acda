/*
 * Builds device objects for the simulated phone's cameras and microphone, and carries out their
 * torch and permission calls. Each listing makes new objects that keep only an index and a
 * description; presence, torch state and camera permission are read from the one shared
 * CaptureHardware at every call. Two objects for the same camera therefore see the same torch,
 * while each has its own configuration lock. A torch change needs a camera that is still there,
 * then a successful lockForConfiguration on that same object, then the setter.
 */
#include "platform/capture/capture_device.h"

#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/ui/screen_changes.h"
#include "platform/media/audio_session.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {
namespace {

CaptureHardware& hardware() { return simulatedHardware<CaptureHardware>(); }

// Any position other than Front reads as "Back", and a wide-angle camera gets no addition: a back
// ultra-wide one becomes "Back Ultra Wide Camera", a front wide-angle one "Front Camera".
std::string cameraName(const SimulatedCamera& camera) {
  std::string name = camera.position == AVCaptureDevicePosition::Front ? "Front" : "Back";
  if (camera.type == AVCaptureDeviceTypeBuiltInTelephotoCamera) name += " Telephoto";
  if (camera.type == AVCaptureDeviceTypeBuiltInUltraWideCamera) name += " Ultra Wide";
  return name + " Camera";
}

// The index is the place in the hardware list, counted with the missing cameras, and the unique ID
// is formed from it: the third entry is "camera-2" whether or not the second is missing.
std::shared_ptr<AVCaptureDevice> makeCamera(int index, const SimulatedCamera& camera) {
  return std::make_shared<AVCaptureDevice>(index, "camera-" + std::to_string(index),
                                           cameraName(camera), camera.type, camera.position,
                                           AVMediaTypeVideo, camera.hasTorch);
}

// Index -1 marks the microphone: cameraAt() finds no camera for it, and isConnected() asks
// hasMicrophone instead.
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
    // A missing camera is skipped but keeps its slot, so the indices held by existing objects stay
    // right.
    if (!phone.cameras[i].missing) list.push_back(makeCamera(static_cast<int>(i), phone.cameras[i]));
  }
  if (phone.hasMicrophone) list.push_back(makeMicrophone());
  return list;
}

// Returns the first back wide-angle camera as soon as it is met, otherwise the first device of the
// media type, or null without one. With the default hardware and video, the front camera at index
// 0 is only remembered and the back one at index 1 is returned.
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

namespace {

// Gives null for the microphone's -1 and for an index past the end. The pointer leads into the
// cameras vector, so use it within the call and do not keep it: a change to the list can leave it
// dangling.
SimulatedCamera* cameraAt(int index) {
  CaptureHardware& phone = hardware();
  if (index < 0 || static_cast<std::size_t>(index) >= phone.cameras.size()) return nullptr;
  return &phone.cameras[static_cast<std::size_t>(index)];
}

}  // namespace

// The lock is a flag on this object, not on the hardware, and a failed attempt leaves the flag as
// it was.
bool AVCaptureDevice::lockForConfiguration(NSErrorPtr* error) {
  if (!isConnected()) {
    setErrorOut(error, {"AVFoundationErrorDomain", -11814, "Cannot Record"});
    return false;
  }
  // The microphone has no camera entry, so it skips this check and the lock succeeds.
  if (const SimulatedCamera* camera = cameraAt(index_); camera && camera->torchLockFault) {
    setErrorOut(error, {AVFoundationErrorDomain, AVErrorUnknown, *camera->torchLockFault});
    return false;
  }
  lockedForConfiguration_ = true;
  return true;
}

void AVCaptureDevice::unlockForConfiguration() { lockedForConfiguration_ = false; }

AVCaptureTorchMode AVCaptureDevice::torchMode() const {
  // isConnected() comes before the lookup because the slot may by now hold a different camera,
  // whose torch must not be reported as this one's.
  const SimulatedCamera* camera = hasTorch_ && isConnected() ? cameraAt(index_) : nullptr;
  return camera ? camera->torchMode : AVCaptureTorchMode::Off;
}

float AVCaptureDevice::torchLevel() const {
  const SimulatedCamera* camera = hasTorch_ && isConnected() ? cameraAt(index_) : nullptr;
  // The level counts only while the mode is not Off; otherwise 0 is reported, whatever is stored.
  return camera && camera->torchMode != AVCaptureTorchMode::Off ? camera->torchLevel : 0.0f;
}

void AVCaptureDevice::setTorchMode(AVCaptureTorchMode mode) {
  SimulatedCamera* camera = hasTorch_ && isConnected() ? cameraAt(index_) : nullptr;
  if (!camera || !lockedForConfiguration_) {
    Console::print("setTorchMode: without a torch, or without the configuration lock");
    return;
  }
  camera->torchMode = mode;
  // Clears the stored level along with the mode, since the hardware record can be read without
  // going through torchLevel().
  if (mode == AVCaptureTorchMode::Off) camera->torchLevel = 0;
  noteScreenChange();
}

bool AVCaptureDevice::setTorchModeOnWithLevel(float level, NSErrorPtr* error) {
  SimulatedCamera* camera = hasTorch_ && isConnected() ? cameraAt(index_) : nullptr;
  // Written as !(level > 0) so that NaN is refused too: every comparison with NaN is false, so
  // level <= 0 would let it through. 1.0 is accepted, 0 and 1.1 are not.
  if (!camera || !lockedForConfiguration_ || !(level > 0.0f) || level > 1.0f) {
    setErrorOut(error, {"AVFoundationErrorDomain", -11800, "The operation could not be completed"});
    return false;
  }
  camera->torchMode = AVCaptureTorchMode::On;
  camera->torchLevel = level;
  noteScreenChange();
  return true;
}

// An index alone does not identify a camera, as the hardware list can change under a living
// object. Type and position must still match what was recorded when the object was made; a front
// camera now standing in a back camera's slot counts as disconnected.
bool AVCaptureDevice::isConnected() const {
  const CaptureHardware& phone = hardware();
  if (index_ < 0) return phone.hasMicrophone;
  const auto i = static_cast<std::size_t>(index_);
  if (i >= phone.cameras.size()) return false;
  const SimulatedCamera& camera = phone.cameras[i];
  return !camera.missing && camera.type == deviceType_ && camera.position == position_;
}

// Camera permission is kept in the hardware record, while audio is translated from the audio
// session so that both interfaces agree. Restricted can come only from the camera status.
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

// Audio is handed whole to the audio session. For the rest, a settled status is answered without a
// prompt, and only an undetermined camera permission reaches the user.
void AVCaptureDevice::requestAccessForMediaType(const AVMediaType& mediaType,
                                                std::function<void(bool granted)> handler) {
  if (mediaType == AVMediaTypeAudio) {
    AVAudioSession::sharedInstance()->requestRecordPermission(std::move(handler));
    return;
  }
  const AVAuthorizationStatus status = authorizationStatusForMediaType(mediaType);
  if (mediaType != AVMediaTypeVideo || status != AVAuthorizationStatus::NotDetermined) {
    const bool granted = status == AVAuthorizationStatus::Authorized;
    // Posted even though the answer is known, so the handler cannot run before this call has
    // returned.
    MainQueue::main().async([handler = std::move(handler), granted] {
      if (handler) handler(granted);
    });
    return;
  }
  PermissionPrompts::ask(PermissionKind::Camera, hardware().cameraAnswer,
                         [handler = std::move(handler)](bool allow) {
                           // The status is stored before the handler is queued, so a handler that
                           // checks the authorization or makes an input already finds the new
                           // answer.
                           hardware().cameraStatus =
                               allow ? AVAuthorizationStatus::Authorized : AVAuthorizationStatus::Denied;
                           MainQueue::main().async([handler, allow] {
                             if (handler) handler(allow);
                           });
                         });
}

}  // namespace dvz
