#pragma once

#include <memory>

#include "core/view_controller.h"

namespace dvz {

class AVCaptureSession;

// Small steps the camera tests share.

// Gives `button` the runner's action `method` for touch-up-inside, under the selector's name.
void addRunnerAction(UIButton& button, ViewController& runner, const char* selector,
                     void (ViewController::*method)(UIButton&));
// Takes every button off `page`.
void removeButtons(UIView& page);
// Removes every input of the session when all of them are device inputs.
void removeDeviceInputs(AVCaptureSession& session);
void removeOutputs(AVCaptureSession& session);

}  // namespace dvz
