#pragma once

namespace dvz {

// Puts every process-wide piece of the platform back as a freshly booted device has it: console
// captured and muted, default device, no scenes, images or observers, services at their defaults.
void resetPlatform();
// Only the permission services and their prompts (a device whose settings were reset).
void resetServices();

// The same, and the application's process-wide values too: the runner's globals and registries
// cleared, settings at their defaults with the host listener on a free port.
void resetPlatformAndApplication();

}  // namespace dvz
