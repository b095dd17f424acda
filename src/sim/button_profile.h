#pragma once

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "sim/profile_object.h"

namespace dvz {

// The profile's "buttons" section: whether the device has a ring/silent switch or an Action
// Button in its place, and whether it is in silent mode at the start.
void readButtonsSection(ProfileObject& buttons, SimulatedDevice& hardware, DeviceInfo& device);

}  // namespace dvz
