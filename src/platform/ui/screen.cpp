#include "platform/ui/screen.h"

#include "platform/device/device_info.h"

namespace dvz {

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

CGRect UIScreen::bounds() const {
  const DeviceInfo& device = currentDeviceInfo();
  return CGRectMake(0, 0, device.screenWidth, device.screenHeight);
}

}  // namespace dvz
