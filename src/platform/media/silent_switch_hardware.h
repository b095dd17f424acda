#pragma once

namespace dvz {

// The ring/silent switch of the simulated device, or the Action Button that takes its place on
// the newer models: set from the device profile and by the operator, never by the application,
// which learns the silent mode only through the silent-switch detector.
struct SilentSwitchHardware {
  bool muteSwitch = true;     // a ring/silent switch on the side
  bool actionButton = false;  // an Action Button instead (pressed and held, it toggles the mode)
  bool silent = false;        // the device is in silent mode
};

}  // namespace dvz
