#pragma once

#include <cstddef>

namespace dvz {

// The longest list each key of a device profile may hold. No real device comes near them; a
// longer list is refused, because every entry costs the run something (a recorder and a player
// per microphone, a discovery per peripheral).
constexpr std::size_t kMostAudioInputs = 8;     // audio.inputs
constexpr std::size_t kMostDataSources = 32;    // audio.inputs[i].dataSources
constexpr std::size_t kMostAudioOutputs = 8;    // audio.outputs
constexpr std::size_t kMostCameras = 16;        // cameras.devices
constexpr std::size_t kMostPeripherals = 1000;  // bluetooth.peripherals

}  // namespace dvz
