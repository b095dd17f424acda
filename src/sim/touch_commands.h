#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's fingers on the screen, in the order --help lists them. A POINT is `X Y` in screen
// points, or a "TEXT" in double quotes: the centre of the view on the front screen whose own text
// (a label's text, a button's title) is exactly TEXT.
//   touch POINT                 one finger down and up
//   drag POINT POINT [MS]       one finger drawn from one point to the other (default 500 ms)
//   fingers N [MS]              N fingers laid across the middle together, held (default 1000 ms),
//                               then lifted
//   press POINT FORCE [MS]      a finger put down, pressed harder in moved steps up to FORCE over
//                               MS (default 500), then lifted; `press` with a key's name
//                               (volume-up, ...) presses that key instead (button_commands.h)
//   sweep                       one finger drawn over the whole screen, row by row
// The command table takes these rows as they are.
const std::vector<CommandDefinition>& touchCommands();

OperatorStepPtr parseTouchCommand(const CommandArgs& args);
OperatorStepPtr parseDragCommand(const CommandArgs& args);
OperatorStepPtr parseFingersCommand(const CommandArgs& args);
OperatorStepPtr parsePressCommand(const CommandArgs& args);
OperatorStepPtr parseSweepCommand(const CommandArgs& args);

}  // namespace dvz
