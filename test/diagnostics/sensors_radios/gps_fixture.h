#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/location/location_hardware.h"
#include "platform/ui/uikit.h"
#include "support/manual_test_fixture.h"

namespace dvz::apptest {

inline const std::string kGPSList = "M_GPS#G_Overall Grading#";

// The GPS test on the manual page, timed from its start.
class GPSFixture : public ManualTestFixture {
 protected:
  LocationHardware& location() { return simulatedHardware<LocationHardware>(); }
  void placeDevice() { location().location = CLLocation{{52.52, 13.405}, 5}; }

  // Runs start-up, taps "Manual Tests" (the GPS test starts there) and starts the clock.
  bool startGPS(const std::string& list = kGPSList) {
    if (!startManual(list)) return false;
    mark();
    return true;
  }

  // Whether the screen shows the picture (an image view shows "(image name)").
  bool shows(const std::string& picture) const {
    return screen().find("(image " + picture + ")") != std::string::npos;
  }
  bool gradingShown() const { return screen().rfind("== GradingVC ==", 0) == 0; }
  std::vector<std::string> locationCalls() { return location().calls; }
};

}  // namespace dvz::apptest
