#include "sim/button_profile.h"

#include "platform/media/silent_switch_hardware.h"
#include "sim/sim_error.h"

namespace dvz {

void readButtonsSection(ProfileObject& buttons, SimulatedDevice& hardware, DeviceInfo&) {
  SilentSwitchHardware& out = hardware.get<SilentSwitchHardware>();
  const bool switchGiven = buttons.has("muteSwitch");
  const bool buttonGiven = buttons.has("actionButton");
  buttons.readBool("muteSwitch", out.muteSwitch);
  buttons.readBool("actionButton", out.actionButton);
  buttons.readBool("silentMode", out.silent);
  // The Action Button takes the switch's place, and the switch the button's: the one the profile
  // names wins over what the model has.
  if (out.actionButton && !switchGiven) out.muteSwitch = false;
  if (out.muteSwitch && switchGiven && !buttonGiven) out.actionButton = false;
  if (out.muteSwitch && out.actionButton) {
    throw SimError("'" + buttons.pathOf("actionButton") +
                   "': a device with an Action Button has no mute switch");
  }
}

}  // namespace dvz
