#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's command for the pages the application opens (the settings, "tel://"); it acts at
// once:
//   open-url allow|refuse       whether the phone opens them; an opened page sends the
//                               application to the background until `foreground`
const std::vector<CommandDefinition>& urlCommands();

OperatorStepPtr parseOpenURLCommand(const CommandArgs& args);

}  // namespace dvz
