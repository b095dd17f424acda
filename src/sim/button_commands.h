#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands on the device's keys and its silent switch; each acts at once:
//   press volume-up|volume-down  one step of the volume (a sixteenth), none at the top or bottom
//   press home+lock|lock+volume-up
//                                the pair pressed together takes a screenshot; no volume changes
//   press action                 press and hold the Action Button: the silent mode toggles
//   mute on|off                  the ring/silent switch to silent or to ring
// `press` with a point and a force stays a press on the screen: the touch family's row hands the
// key names here. The keys and switch a device lacks are refused when the command runs.
const std::vector<CommandDefinition>& buttonCommands();

// Whether the arguments of `press` name one of the device's keys rather than a point.
bool namesHardwareKey(const CommandArgs& args);
// The usage and summary of the key presses, for the `press` row (which lists the keys).
extern const char* const kKeyPressUsage;
extern const char* const kKeyPressSummary;

OperatorStepPtr parseKeyPressCommand(const CommandArgs& args);
OperatorStepPtr parseMuteCommand(const CommandArgs& args);

}  // namespace dvz
