#pragma once

#include <string>
#include <vector>

#include "platform/dispatch/clock.h"

namespace dvz {

// The display panel of the simulated device: its backlight level, set by the application through
// UIScreen and from outside (the operator, the system's automatic brightness).
struct ScreenHardware {
  double brightness = 0.5;  // 0 to 1

  // Every level the panel was set to, by whom, in order (tests).
  struct BrightnessSetting {
    TimePoint at;
    double level = 0;  // after clamping
    bool fromOutside = false;
  };
  std::vector<BrightnessSetting> brightnessHistory;

  void keepRecorded(ScreenHardware& live) { brightnessHistory = std::move(live.brightnessHistory); }

  // The brightness changes from outside the application: clamped to 0...1, and the screen's
  // change notification is posted when the level moved.
  static void changeBrightness(double level);
};

}  // namespace dvz
