#pragma once

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "sim/profile_object.h"

namespace dvz {

// The profile's "cameras" section: the cameras the phone has, each with its type, position,
// torch and input fault, the capture latency and how captures end.
void readCamerasSection(ProfileObject& cameras, SimulatedDevice& hardware, DeviceInfo& device);

}  // namespace dvz
