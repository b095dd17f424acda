#include "platform/media/system_sound.h"

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/system_sound_hardware.h"

namespace dvz {
namespace {

void play(SystemSoundID sound, bool alert) {
  simulatedHardware<SystemSoundHardware>().played.push_back(
      {sound, alert, MainQueue::main().now()});
}

}  // namespace

void AudioServicesPlaySystemSound(SystemSoundID sound) { play(sound, false); }
void AudioServicesPlayAlertSound(SystemSoundID sound) { play(sound, true); }

}  // namespace dvz
