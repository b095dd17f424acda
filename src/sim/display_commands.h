#pragma once

#include <vector>

#include "platform/dispatch/clock.h"
#include "sim/operator_command.h"

namespace dvz {

// How long `pinch` takes when the line gives no time, and how far apart its moments are.
inline constexpr Duration kDefaultPinchTime = milliseconds(500);
inline constexpr Duration kPinchStepInterval = milliseconds(50);

// The operator's commands on the display, in the order --help lists them:
//   pinch SCALE [MS]   two fingers pinch on the front screen's pinch recogniser until they are
//                      SCALE times as far apart as at the start (below 1: they close), over MS
//   brightness LEVEL   the screen's brightness changes from outside the application
// The command table takes these rows as they are.
const std::vector<CommandDefinition>& displayCommands();

OperatorStepPtr parsePinchCommand(const CommandArgs& args);
OperatorStepPtr parseBrightnessCommand(const CommandArgs& args);

}  // namespace dvz
