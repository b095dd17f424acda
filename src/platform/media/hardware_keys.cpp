/*
 * Turns one key press into changes of the simulated device: volume and silent mode go to the
 * hardware state, and the screenshot pairs go out as a notification.
 */
#include "platform/media/hardware_keys.h"

#include "platform/device/simulated_device.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/silent_switch_hardware.h"
#include "platform/ui/application.h"

namespace dvz {

void pressHardwareKey(HardwareKey key) {
  switch (key) {
    case HardwareKey::VolumeUp:
      // The sum is passed on unclamped: at full volume it is 1 + 1/16 = 1.0625, so keeping the
      // range is left to setOutputVolume.
      AudioHardware::setOutputVolume(simulatedHardware<AudioHardware>().outputVolume +
                                     kVolumeKeyStep);
      return;
    case HardwareKey::VolumeDown:
      AudioHardware::setOutputVolume(simulatedHardware<AudioHardware>().outputVolume -
                                     kVolumeKeyStep);
      return;
    case HardwareKey::HomeAndLock:
    case HardwareKey::LockAndVolumeUp:
      // Only the notification is posted; no picture is taken here.
      NSNotificationCenter::defaultCenter().post(UIApplicationUserDidTakeScreenshotNotification,
                                                 &UIApplication::sharedApplication());
      return;
    case HardwareKey::Action: {
      SilentSwitchHardware& silentSwitch = simulatedHardware<SilentSwitchHardware>();
      silentSwitch.silent = !silentSwitch.silent;
      return;
    }
  }
}

}  // namespace dvz
