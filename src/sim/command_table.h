#pragma once

#include <string>
#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// Every command of the operator language, in the order --help lists them. A later device event
// (`plug headset`, `press volume-up`, ...) adds its row here and its parser in its own file.
const std::vector<CommandSpec>& commandTable();
const CommandSpec* findCommand(const std::string& name);
// One line per command: usage and summary, for --help.
std::string commandsHelp();

}  // namespace dvz
