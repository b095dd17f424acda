/*
 * Turns the operator's open-url command into a step that sets one flag on the simulated URL
 * hardware, and offers it as a row for the command table.
 */
#include "sim/url_commands.h"

#include "platform/device/simulated_device.h"
#include "platform/ui/url_opening_hardware.h"

namespace dvz {

OperatorStepPtr parseOpenURLCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "allow or refuse");
  // oneOf gives the word's position, so "allow" is 0 and makes opens true.
  const bool opens = args.oneOf(0, {"allow", "refuse"}) == 0;
  return makeChangeStep([opens] { simulatedHardware<URLOpeningHardware>().opensURLs = opens; });
}

const std::vector<CommandDefinition>& urlCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"open-url", "open-url allow|refuse",
       "whether the phone opens the pages the application asks for (settings, tel://); an "
       "opened page stays in front until `foreground`",
       parseOpenURLCommand},
  };
  return commands;
}

}  // namespace dvz
