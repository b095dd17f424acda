#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/capture_types.h"
#include "platform/foundation/error.h"

namespace dvz {

enum class AVAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };
enum class AVCaptureTorchMode { Off = 0, On = 1, Auto = 2 };

// AVCaptureDevice: one camera or the microphone of the device, and the capture permission.
//
// A device object stands for a piece of hardware while that exists: one the operator takes away
// is no longer listed, and an input made for it fails. Video is the camera permission; audio is
// the microphone permission that the audio session's record permission also reports. Other media
// types carry no permission and report Authorized.
class AVCaptureDevice {
 public:
  // Every camera and the microphone, cameras in the hardware's order (the list of systems before
  // the discovery session).
  static std::vector<std::shared_ptr<AVCaptureDevice>> devices();
  // The back wide-angle camera for video (else the first camera), the microphone for audio.
  static std::shared_ptr<AVCaptureDevice> defaultDeviceWithMediaType(const AVMediaType& mediaType);

  const std::string& uniqueID() const { return uniqueID_; }
  // "Back Camera", "Front Camera", "Back Telephoto Camera", "Back Ultra Wide Camera", "iPhone
  // Microphone".
  const std::string& localizedName() const { return localizedName_; }
  const AVCaptureDeviceType& deviceType() const { return deviceType_; }
  AVCaptureDevicePosition position() const { return position_; }
  bool hasMediaType(const AVMediaType& mediaType) const { return mediaType == mediaType_; }
  // Whether the hardware is still there.
  bool isConnected() const;
  // The camera's index in the hardware list; -1 for the microphone.
  int hardwareIndex() const { return index_; }

  bool hasTorch() const { return hasTorch_; }
  bool isTorchAvailable() const { return hasTorch_ && isConnected(); }

  // The torch. Its mode and level change only while the device is locked for configuration; a
  // change without the lock is printed to the console and does nothing. Locking fails once the
  // camera is gone; the torch then stays as it is.
  bool lockForConfiguration(NSErrorPtr* error);
  void unlockForConfiguration();
  AVCaptureTorchMode torchMode() const;
  void setTorchMode(AVCaptureTorchMode mode);
  // The torch on at `level` (above 0, at most 1); false with an error otherwise.
  bool setTorchModeOnWithLevel(float level, NSErrorPtr* error);
  float torchLevel() const;

  static AVAuthorizationStatus authorizationStatusForMediaType(const AVMediaType& mediaType);
  // Asks the user while the status is not determined; the handler gets whether access is granted,
  // always in a later main-queue task.
  static void requestAccessForMediaType(const AVMediaType& mediaType,
                                        std::function<void(bool granted)> handler);

  // Made by the platform's lists only.
  AVCaptureDevice(int index, std::string uniqueID, std::string name, AVCaptureDeviceType type,
                  AVCaptureDevicePosition position, AVMediaType mediaType, bool hasTorch);

 private:
  int index_;
  std::string uniqueID_;
  std::string localizedName_;
  AVCaptureDeviceType deviceType_;
  AVCaptureDevicePosition position_;
  AVMediaType mediaType_;
  bool hasTorch_;
  bool lockedForConfiguration_ = false;
};

}  // namespace dvz
