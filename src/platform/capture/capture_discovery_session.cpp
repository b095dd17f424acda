/*
 * Filters the present device list by media type, device type and position into a session object
 * whose list is not refreshed afterwards.
 */
#include "platform/capture/capture_discovery_session.h"

#include <algorithm>

namespace dvz {

std::shared_ptr<AVCaptureDeviceDiscoverySession>
AVCaptureDeviceDiscoverySession::discoverySessionWithDeviceTypes_mediaType_position(
    const std::vector<AVCaptureDeviceType>& deviceTypes, const AVMediaType& mediaType,
    AVCaptureDevicePosition position) {
  auto session = std::make_shared<AVCaptureDeviceDiscoverySession>();
  // Going through the devices, not the requested types, lists a device once even if its type is
  // given twice; an empty type list matches nothing.
  for (auto& device : AVCaptureDevice::devices()) {
    if (!device->hasMediaType(mediaType)) continue;
    if (std::find(deviceTypes.begin(), deviceTypes.end(), device->deviceType()) ==
        deviceTypes.end()) {
      continue;
    }
    if (position != AVCaptureDevicePosition::Unspecified && device->position() != position) continue;
    session->devices_.push_back(device);
  }
  return session;
}

}  // namespace dvz
