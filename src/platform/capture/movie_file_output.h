#pragma once

#include "platform/capture/capture_session.h"

namespace dvz {

// AVCaptureMovieFileOutput: records the session's video into a file. Its video connection is
// AVCaptureOutput::connectionWithMediaType(AVMediaTypeVideo).
class AVCaptureMovieFileOutput : public AVCaptureOutput {};

}  // namespace dvz
