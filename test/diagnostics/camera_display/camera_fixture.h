#pragma once

#include <memory>
#include <string>

#include "platform/capture/capture_hardware.h"
#include "support/manual_test_fixture.h"

namespace dvz {
class UIImageView;
}  // namespace dvz

namespace dvz::apptest {

// The camera tests run through the runner, on a device set up before the run starts.
class CameraTestFixture : public ManualTestFixture {
 protected:
  CaptureHardware& cameras();
  // The model (a machine identifier) and the system version of the device.
  void useDevice(const std::string& machine, const std::string& systemVersion = "17.5");
  // The user refuses camera access when start-up asks.
  void refuseCamera();
  // Adds a back telephoto camera, as the Pro models have.
  void addTelephoto();

  // The photo on the page, if one is shown.
  std::shared_ptr<UIImageView> shownPhoto() const;
  // The page's buttons' titles in the order they were added.
  std::vector<std::string> pageButtons() const;
};

}  // namespace dvz::apptest
