#pragma once

#include <optional>
#include <string_view>

#include "platform/capture/capture_hardware.h"
#include "sim/device_names.h"

namespace dvz {

// The words for the cameras that the device profile and the operator's commands share.

// wideAngle, telephoto, ultraWide
const NameTable<AVCaptureDeviceType>& cameraTypeNames();
// front, back
const NameTable<AVCaptureDevicePosition>& cameraPositionNames();
// ok, empty, error
const NameTable<PhotoCaptureOutcome>& captureOutcomeNames();
// notDetermined, restricted, denied, authorized
const NameTable<AVAuthorizationStatus>& cameraStatusNames();

// The cameras as the operator names them: front and rear (the wide-angle ones), telephoto and
// ultrawide (at the back).
struct NamedCamera {
  std::string_view name;
  AVCaptureDeviceType type;
  AVCaptureDevicePosition position;
};
const std::vector<NamedCamera>& namedCameras();

// The description a failing camera's input gives when the profile names none.
inline constexpr std::string_view kCameraInputFault = "Cannot use this camera";
// The description a failing torch's configuration lock gives.
inline constexpr std::string_view kTorchLockFault = "The torch cannot be configured";

}  // namespace dvz
