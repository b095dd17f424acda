#pragma once

#include <cstdint>

namespace dvz {

// System sounds (AudioToolbox): short sounds the system plays for the application. The one sound
// this device knows is the vibration; other identifiers are played as plain system sounds.
using SystemSoundID = std::uint32_t;
inline constexpr SystemSoundID kSystemSoundID_Vibrate = 4095;

// Plays the sound; an alert sound also vibrates where the device can. Neither waits.
void AudioServicesPlaySystemSound(SystemSoundID sound);
void AudioServicesPlayAlertSound(SystemSoundID sound);

}  // namespace dvz
