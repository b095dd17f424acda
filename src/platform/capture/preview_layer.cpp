#include "platform/capture/preview_layer.h"

namespace dvz {

std::string AVCaptureVideoPreviewLayer::renderLine() const {
  if (session_ && session_->isRunning()) {
    if (auto camera = session_->liveCamera()) return "(live preview: " + camera->localizedName() + ")";
  }
  return "(dark preview)";
}

}  // namespace dvz
