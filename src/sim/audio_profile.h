#pragma once

#include <string_view>

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/media/audio_hardware.h"
#include "sim/device_names.h"
#include "sim/profile_object.h"

namespace dvz {

// working, dead, missing: a microphone's state, in the profile and the operator's commands.
const NameTable<MicrophoneState>& microphoneStateNames();
// undetermined, denied, granted
const NameTable<AVAudioSessionRecordPermission>& recordPermissionNames();

// The profile's "audio" object: the volume, the volume view's slider, the built-in inputs with
// their microphones (null: the device lists none), the built-in outputs, the state of each
// microphone and of the headset's, whether the headset is plugged in at the start, and the calls
// that fail.
void readAudioProfile(ProfileObject& audio, SimulatedDevice& hardware, DeviceInfo& device);

}  // namespace dvz
