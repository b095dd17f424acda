#pragma once

#include "platform/dispatch/clock.h"
#include "sim/operator_command.h"

namespace dvz {

// How long `wait` waits when the line gives no time. It looks at the screen when it starts and
// whenever the screen changed.
inline constexpr Duration kDefaultWaitTimeout = milliseconds(30'000);
// How long the system alert of `interrupt` stays when the line gives no time.
inline constexpr Duration kDefaultInterruptLength = milliseconds(2'000);

// The parsers of the commands in the table, by the file that holds them.
// screen_commands.cpp
OperatorStepPtr parseWaitCommand(const CommandArgs& args);
OperatorStepPtr parseTapCommand(const CommandArgs& args);
OperatorStepPtr parseAnswerCommand(const CommandArgs& args);
// lifecycle_commands.cpp
OperatorStepPtr parseSleepCommand(const CommandArgs& args);
OperatorStepPtr parseBackgroundCommand(const CommandArgs& args);
OperatorStepPtr parseForegroundCommand(const CommandArgs& args);
OperatorStepPtr parseInterruptCommand(const CommandArgs& args);
OperatorStepPtr parseQuitCommand(const CommandArgs& args);

}  // namespace dvz
