/*
 * Scales found objects from relative bounds to the layer's size, and describes the preview as a
 * line of text.
 */
#include "platform/capture/preview_layer.h"

namespace dvz {

std::shared_ptr<AVMetadataObject> AVCaptureVideoPreviewLayer::transformedMetadataObjectForMetadataObject(
    const std::shared_ptr<AVMetadataObject>& object) const {
  if (!object) return nullptr;
  const CGRect from = object->bounds();
  // In a 320 by 480 layer, an origin of (0.25, 0.5) becomes (80, 240). The layer's own origin is
  // not added, as the result is in its coordinates.
  const CGRect to = CGRectMake(from.origin.x * frame.size.width, from.origin.y * frame.size.height,
                               from.size.width * frame.size.width, from.size.height * frame.size.height);
  // A code is rebuilt as a code to keep its text; the plain object below would lose it.
  if (auto code = std::dynamic_pointer_cast<AVMetadataMachineReadableCodeObject>(object)) {
    return std::make_shared<AVMetadataMachineReadableCodeObject>(code->type(), to, code->stringValue());
  }
  return std::make_shared<AVMetadataObject>(object->type(), to);
}

std::string AVCaptureVideoPreviewLayer::renderLine() const {
  if (session_ && session_->isRunning()) {
    if (auto camera = session_->liveCamera()) return "(live preview: " + camera->localizedName() + ")";
  }
  return "(dark preview)";
}

}  // namespace dvz
