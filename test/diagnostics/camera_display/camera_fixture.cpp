/*
 * Prepares the simulated cameras and device for the camera tests and reads back what the page
 * shows. The set-up methods write straight into the shared simulated hardware and device info, so
 * they belong before the run starts, while the readers look only at the direct subviews of the
 * current page.
 */
#include "diagnostics/camera_display/camera_fixture.h"

#include "platform/capture/capture_device.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {

CaptureHardware& CameraTestFixture::cameras() { return simulatedHardware<CaptureHardware>(); }

void CameraTestFixture::useDevice(const std::string& machine, const std::string& systemVersion) {
  currentDeviceInfo().machine = machine;
  currentDeviceInfo().systemVersion = systemVersion;
}

void CameraTestFixture::refuseCamera() {
  cameras().cameraAnswer = PermissionAnswer::Deny;
}

void CameraTestFixture::addTelephoto() {
  cameras().cameras.push_back(
      {AVCaptureDeviceTypeBuiltInTelephotoCamera, AVCaptureDevicePosition::Back, false, false, {}});
}

std::shared_ptr<UIImageView> CameraTestFixture::shownPhoto() const {
  if (!pageShown()) return nullptr;
  for (const auto& view : page()->view()->subviews()) {
    auto imageView = std::dynamic_pointer_cast<UIImageView>(view);
    // A view counts only when its image carries data; the first such view in subview order wins.
    if (imageView && imageView->image && imageView->image->data()) return imageView;
  }
  return nullptr;
}

// Needs a page to be there, as it does not ask pageShown first; hidden buttons are left out.
std::vector<std::string> CameraTestFixture::pageButtons() const {
  std::vector<std::string> titles;
  for (const auto& view : page()->view()->subviews()) {
    auto button = std::dynamic_pointer_cast<UIButton>(view);
    if (button && !button->hidden) titles.push_back(button->titleForState(UIControlStateNormal));
  }
  return titles;
}

}  // namespace dvz::apptest
