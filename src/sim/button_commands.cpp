/*
 * Turns the words of a key press or a `mute` line into steps that act on the simulated keys and
 * silent switch. The parsers settle the words at once, while the steps look at the hardware only
 * when they run. The list of rows here holds `mute` alone; the key presses offer their parser,
 * usage and summary separately, with namesHardwareKey to tell them from a press on a point.
 */
#include "sim/button_commands.h"

#include <string_view>

#include "platform/media/hardware_keys.h"
#include "platform/device/simulated_device.h"
#include "platform/media/silent_switch_hardware.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

const std::vector<std::string_view> kKeyNames = {"volume-up", "volume-down", "home+lock",
                                                 "lock+volume-up", "action"};
// Runs parallel to kKeyNames: "home+lock" has index 2 in both. A key added to one list needs its
// partner at the same place in the other.
constexpr HardwareKey kKeys[] = {HardwareKey::VolumeUp, HardwareKey::VolumeDown,
                                 HardwareKey::HomeAndLock, HardwareKey::LockAndVolumeUp,
                                 HardwareKey::Action};

}  // namespace

const char* const kKeyPressUsage = "press KEY";
const char* const kKeyPressSummary =
    "press KEY: volume-up or volume-down (one step), home+lock or lock+volume-up (a "
    "screenshot), action (the Action Button toggles the silent mode)";

bool namesHardwareKey(const CommandArgs& args) {
  // The size is checked first so that argument 0 exists. A quoted "action" does not count as a
  // key.
  if (args.size() == 0 || args.quoted(0)) return false;
  const std::string word = args.text(0);
  for (std::string_view name : kKeyNames) {
    if (word == name) return true;
  }
  return false;
}

OperatorStepPtr parseKeyPressCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "the key");
  const HardwareKey key = kKeys[args.oneOf(0, kKeyNames)];
  return makeStep([key](StepControl& control) {
    if (key == HardwareKey::Action && !simulatedHardware<SilentSwitchHardware>().actionButton) {
      return control.fail("the device has no Action Button");
    }
    pressHardwareKey(key);
    noteScreenChange();  // the volume and the silent mode show below the screen
    control.done();
  });
}

OperatorStepPtr parseMuteCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "on or off");
  // The index of the word decides: "on" is 0 and gives silent, "off" is 1 and gives ring.
  const bool silent = args.oneOf(0, {"on", "off"}) == 0;
  return makeStep([silent](StepControl& control) {
    SilentSwitchHardware& silentSwitch = simulatedHardware<SilentSwitchHardware>();
    if (!silentSwitch.muteSwitch) {
      return control.fail(silentSwitch.actionButton
                              ? "the device has an Action Button instead of a mute switch"
                              : "the device has no mute switch");
    }
    silentSwitch.silent = silent;
    noteScreenChange();
    control.done();
  });
}

const std::vector<CommandDefinition>& buttonCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"mute", "mute on|off", "move the ring/silent switch to silent (on) or to ring (off)",
       parseMuteCommand},
  };
  return commands;
}

}  // namespace dvz
