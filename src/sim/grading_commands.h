#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands for switches, pickers and swipes, in the order --help lists them:
//   switch "CAPTION" on|off     the switch in the row of the caption CAPTION
//   pick "CAPTION" "ROW"        the picker in the row of the caption CAPTION, to the row ROW
//   swipe left|right|up|down    across the front screen
// The command table takes these rows as they are.
const std::vector<CommandDefinition>& gradingCommands();

OperatorStepPtr parseSwitchCommand(const CommandArgs& args);
OperatorStepPtr parsePickCommand(const CommandArgs& args);
OperatorStepPtr parseSwipeCommand(const CommandArgs& args);

}  // namespace dvz
