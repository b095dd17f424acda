#pragma once

#include <vector>

#include "sim/device_profile.h"
#include "sim/profile_object.h"

namespace dvz {

// One top-level object of a profile file ("screen", "permissions", ...) and the function that
// reads it: into its services' pieces of the device's hardware, and, for the screen and the
// memory, into what the device reports about itself. A later service family adds its section
// to profileSections().
struct ProfileSection {
  const char* key;
  void (*read)(ProfileObject& object, SimulatedDevice& hardware, DeviceInfo& device);
};

const std::vector<ProfileSection>& profileSections();

}  // namespace dvz
