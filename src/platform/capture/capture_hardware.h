#pragma once

#include "platform/capture/capture_device.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The cameras' side of the simulated device: set from the device profile, never by the
// application, which reaches it only through AVCaptureDevice.
struct CaptureHardware {
  AVAuthorizationStatus cameraStatus = AVAuthorizationStatus::NotDetermined;
  PermissionAnswer cameraAnswer = PermissionAnswer::Allow;  // the user's choice at the prompt
};

}  // namespace dvz
