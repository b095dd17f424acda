#pragma once

#include <memory>
#include <vector>

namespace dvz {

class AVCaptureConnection;
class AVCaptureOutput;
class AVMetadataObject;

// Told of the machine-readable codes a metadata output recognises.
// Every operation is optional: an adopter overrides those it handles.
class AVCaptureMetadataOutputObjectsDelegate {
 public:
  virtual ~AVCaptureMetadataOutputObjectsDelegate() = default;

  // The codes in the latest frame, each of a type the output was asked for; an empty list once
  // the codes seen before are gone.
  virtual void captureOutput_didOutputMetadataObjects_fromConnection(
      AVCaptureOutput& /*output*/,
      const std::vector<std::shared_ptr<AVMetadataObject>>& /*metadataObjects*/,
      AVCaptureConnection* /*connection*/) {}
};

}  // namespace dvz
