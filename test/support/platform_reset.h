#pragma once

namespace dvz {

// Puts every process-wide piece of the platform and of the application back as a freshly booted
// device has it: console captured and muted, default device, no scenes, no observers, services
// at their defaults, the runner's globals cleared, the host listener on a free port.
void resetPlatformAndApplication();

}  // namespace dvz
