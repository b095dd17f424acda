#include "platform/media/system_sound.h"

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/system_sound_hardware.h"

namespace dvz {
namespace {

// A vibration the motor gives for one alert sound lasts about this long.
constexpr auto kVibrationLength = std::chrono::milliseconds(400);

// Tablets have no vibration motor; every phone and music player model here has one.
bool modelHasVibrationMotor() { return currentDeviceInfo().machine.rfind("iPad", 0) != 0; }

void play(SystemSoundID sound, bool alert) {
  const bool vibrates =
      sound == kSystemSoundID_Vibrate && alert && modelHasVibrationMotor();
  simulatedHardware<SystemSoundHardware>().played.push_back(
      {sound, alert, MainQueue::main().now(), vibrates});
}

}  // namespace

void AudioServicesPlaySystemSound(SystemSoundID sound) { play(sound, false); }
void AudioServicesPlayAlertSound(SystemSoundID sound) { play(sound, true); }

std::size_t vibrationCount() {
  std::size_t count = 0;
  for (const auto& played : simulatedHardware<SystemSoundHardware>().played) count += played.vibrated;
  return count;
}

std::vector<std::string> systemSoundActivityLines() {
  std::vector<std::string> lines;
  if (!MainQueue::installed()) return lines;
  const TimePoint now = MainQueue::main().now();
  for (const auto& played : simulatedHardware<SystemSoundHardware>().played) {
    if (played.vibrated && played.at <= now && now < played.at + kVibrationLength) {
      lines.push_back("vibrating");
      break;
    }
  }
  return lines;
}

}  // namespace dvz
