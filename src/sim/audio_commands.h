#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands on the device's sound hardware, in the order --help lists them; each
// acts at once:
//   headset plug|unplug                  plug a wired headset with a microphone in, or pull it
//                                        out (the route changes, with its reason)
//   microphone NAME working|dead|missing one of the device's microphones (bottom, front, back on
//                                        an iPhone; the profile's own) or the headset's
const std::vector<CommandDefinition>& audioCommands();

OperatorStepPtr parseHeadsetCommand(const CommandArgs& args);
OperatorStepPtr parseMicrophoneCommand(const CommandArgs& args);

}  // namespace dvz
