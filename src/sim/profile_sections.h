#pragma once

#include <vector>

#include "sim/device_profile.h"
#include "sim/profile_object.h"

namespace dvz {

// One top-level object of a profile file ("screen", "permissions", ...) and the function that
// reads it into the profile. A later service family adds its section to profileSections().
struct ProfileSection {
  const char* key;
  void (*read)(ProfileObject& object, DeviceProfile& profile);
};

const std::vector<ProfileSection>& profileSections();

}  // namespace dvz
