/*
 * Reads the switch, the Action Button and the silent mode into SilentSwitchHardware, then settles
 * which of the two controls the device has.
 */
#include "sim/button_profile.h"

#include "platform/media/silent_switch_hardware.h"
#include "sim/sim_error.h"

namespace dvz {

void readButtonsSection(ProfileObject& buttons, SimulatedDevice& hardware, DeviceInfo&) {
  SilentSwitchHardware& out = hardware.get<SilentSwitchHardware>();
  // Tells an explicit switch from a default: with actionButton true, an absent muteSwitch becomes
  // false, but an explicit true throws.
  const bool switchGiven = buttons.has("muteSwitch");
  buttons.readBool("muteSwitch", out.muteSwitch);
  buttons.readBool("actionButton", out.actionButton);
  buttons.readBool("silentMode", out.silent);
  // The Action Button takes the switch's place.
  if (out.actionButton && !switchGiven) out.muteSwitch = false;
  if (out.muteSwitch && out.actionButton) {
    throw SimError("'" + buttons.pathOf("actionButton") +
                   "': a device with an Action Button has no mute switch");
  }
}

}  // namespace dvz
