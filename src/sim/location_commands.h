#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands for the phone's position, in the order --help lists them; each acts at
// once:
//   location on|off             location services, as the settings switch them
//   fix LAT LON | fix none      the device's position from now on, or none
const std::vector<CommandDefinition>& locationCommands();

OperatorStepPtr parseLocationCommand(const CommandArgs& args);
OperatorStepPtr parseFixCommand(const CommandArgs& args);

}  // namespace dvz
