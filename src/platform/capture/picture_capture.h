#pragma once

#include <functional>

#include "platform/capture/capture_session.h"
#include "platform/foundation/data.h"

namespace dvz {

// The capture the photo and still-image outputs share: the picture that the camera behind
// `output`'s video connection sees, encoded as JPEG, handed to `deliver` in a main-queue task of
// its own once the hardware's latency has passed. Without a video connection, or when the camera
// is gone by then, `deliver` gets an error; the hardware's capture outcome may also make it end
// empty (no data, no error) or with an error.
void takePicture(AVCaptureOutput& output, std::function<void(NSDataPtr jpeg, NSErrorPtr error)> deliver);

}  // namespace dvz
