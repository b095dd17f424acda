#pragma once

namespace dvz {

// Told of the machine-readable codes a metadata output recognises.
// Every operation is optional: an adopter overrides those it handles.
class AVCaptureMetadataOutputObjectsDelegate {
 public:
  virtual ~AVCaptureMetadataOutputObjectsDelegate() = default;
};

}  // namespace dvz
