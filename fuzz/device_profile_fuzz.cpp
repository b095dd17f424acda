// Any text as a device profile: it is either a device or one short message naming the file, never
// a crash, an escaping exception or a stack overflow. A text holding a NUL byte is never a device
// (what follows the byte would go unread), and a device read holds no list past its bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/capture/capture_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/radios/bluetooth_hardware.h"
#include "sim/device_profile.h"
#include "sim/profile_bounds.h"
#include "sim/sim_error.h"

namespace {

bool listsWithinBounds(const dvz::DeviceProfile& profile) {
  const auto& audio = profile.hardware.get<dvz::AudioHardware>();
  if (audio.inputs) {
    if (audio.inputs->size() > dvz::kMostAudioInputs) return false;
    for (const auto& input : *audio.inputs) {
      if (input.dataSources && input.dataSources->size() > dvz::kMostDataSources) return false;
    }
  }
  return audio.outputs.size() <= dvz::kMostAudioOutputs &&
         profile.hardware.get<dvz::CaptureHardware>().cameras.size() <= dvz::kMostCameras &&
         profile.hardware.get<dvz::BluetoothHardware>().peripherals.size() <= dvz::kMostPeripherals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const dvz::DeviceProfile profile = dvz::parseProfile(text, "fuzz.json");
    if (text.find('\0') != std::string::npos || !listsWithinBounds(profile)) std::abort();
  } catch (const dvz::SimError& e) {
    const std::string message = e.what();
    if (message.rfind("fuzz.json", 0) != 0 || message.size() > 400) std::abort();
  }
  return 0;
}
