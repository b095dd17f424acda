#pragma once

#include <string>
#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// Every command of the operator language, in the order --help lists them. A later family of
// commands (`plug headset`, `press volume-up`, ...) keeps its rows and parsers in its own file and
// is added to the list of families in command_table.cpp.
const std::vector<CommandDefinition>& commandTable();
const CommandDefinition* findCommand(const std::string& name);
// One line per command: usage and summary, for --help.
std::string commandsHelp();

}  // namespace dvz
