#pragma once

namespace dvz {

// Puts every process-wide piece of the platform back as a freshly booted device has it: console
// captured and muted, default device, no scenes, images or observers, services at their defaults.
void resetPlatform();
// Only the device: the current simulated device's hardware as made, and what the services hold
// beyond it (prompts up, the shared audio session, battery monitoring, the disk's folder) as a
// freshly booted device has it. A test fixture installs a SimulatedDevice of its own; a table of
// cases calls this between its cases.
void resetDevice();

// The same, and the application's process-wide values too: the runner's globals and registries
// cleared, settings at their defaults with the host listener on a free port.
void resetPlatformAndApplication();

}  // namespace dvz
