#pragma once

#include <memory>
#include <string>

#include "platform/capture/capture_session.h"
#include "platform/capture/capture_types.h"
#include "platform/capture/metadata_output.h"
#include "platform/ui/layer.h"

namespace dvz {

// AVCaptureVideoPreviewLayer: shows what its session's camera sees while the session runs.
class AVCaptureVideoPreviewLayer : public CALayer {
 public:
  static std::shared_ptr<AVCaptureVideoPreviewLayer> layerWithSession(
      std::shared_ptr<AVCaptureSession> session) {
    return std::make_shared<AVCaptureVideoPreviewLayer>(std::move(session));
  }
  explicit AVCaptureVideoPreviewLayer(std::shared_ptr<AVCaptureSession> session)
      : session_(std::move(session)) {}

  const std::shared_ptr<AVCaptureSession>& session() const { return session_; }
  AVLayerVideoGravity videoGravity = AVLayerVideoGravityResizeAspect;

  // The object with its bounds in this layer's coordinates: the frame's relative bounds scaled to
  // the layer's size. None for none.
  std::shared_ptr<AVMetadataObject> transformedMetadataObjectForMetadataObject(
      const std::shared_ptr<AVMetadataObject>& object) const;

  // "(live preview: Front Camera)" while the session runs with a camera, else "(dark preview)".
  std::string renderLine() const override;

 private:
  std::shared_ptr<AVCaptureSession> session_;
};

}  // namespace dvz
