#pragma once

namespace dvz {

// The device's own keys as a person presses them (the operator's commands and tests; the
// application only sees what they cause):
//   VolumeUp, VolumeDown   step the system output volume by a sixteenth, up to 1 or down to 0;
//                          the audio session's "outputVolume" observers hear every real change
//   HomeAndLock,           the two pairs that take a screenshot: the application gets
//   LockAndVolumeUp        UIApplicationUserDidTakeScreenshotNotification, and the volume does
//                          not change
//   Action                 pressed and held, the Action Button toggles the silent mode
enum class HardwareKey { VolumeUp, VolumeDown, HomeAndLock, LockAndVolumeUp, Action };

// One step of the volume keys.
inline constexpr float kVolumeKeyStep = 1.0f / 16;

void pressHardwareKey(HardwareKey key);

}  // namespace dvz
