#pragma once

#include <memory>
#include <vector>

#include "platform/capture/capture_device.h"

namespace dvz {

// AVCaptureDeviceDiscoverySession: the cameras of the given types for a media type and a
// position (Unspecified: any), in the hardware's order, as they are when the session is made.
class AVCaptureDeviceDiscoverySession {
 public:
  static std::shared_ptr<AVCaptureDeviceDiscoverySession> discoverySessionWithDeviceTypes_mediaType_position(
      const std::vector<AVCaptureDeviceType>& deviceTypes, const AVMediaType& mediaType,
      AVCaptureDevicePosition position);

  const std::vector<std::shared_ptr<AVCaptureDevice>>& devices() const { return devices_; }

 private:
  std::vector<std::shared_ptr<AVCaptureDevice>> devices_;
};

}  // namespace dvz
