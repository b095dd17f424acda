#pragma once

#include <string>

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"

namespace dvz {

// Everything the simulated device is: what it reports about itself and how each service behaves,
// including the answers its user gives to permission prompts. A profile file (JSON) only names
// what differs from the built-in profile; see resources/devices/default.json for every key.
struct DeviceProfile {
  std::string description;
  DeviceInfo device;
  // Each service's hardware, as the profile's sections read it (see profile_sections.h).
  SimulatedDevice hardware;
};

// The phone the simulator is when no profile is given: "iPhone14,5", 390 x 844 points, a top
// safe-area inset of 47, output volume 0.5, every permission not yet determined and allowed when
// asked, every sensor and the barometer working, unplugged, 4 GiB of memory, an LTE SIM of the
// carrier "Devezo Mobile", joined to the Wi-Fi network "Devezo Lab", a proximity sensor, a sound
// disk, no position yet, and a front and a back wide-angle camera with a back ultra-wide one that
// take their photos in 200 ms. The same as resources/devices/default.json.
const DeviceProfile& builtInProfile();
// The built-in profile's JSON text.
const char* builtInProfileText();

// Reads a profile over the built-in one. SimError naming `name` and the key or the line and
// column when the text is not a valid profile.
DeviceProfile parseProfile(const std::string& text, const std::string& name);
DeviceProfile loadProfile(const std::string& path);

// Makes the device the profile describes: the device information, and the current simulated
// device a copy of the profile's hardware. What the platform recorded in the hardware itself (its
// call logs, the documents folder it made) stays as it is. Call it before the application starts.
void applyProfile(const DeviceProfile& profile);

}  // namespace dvz
