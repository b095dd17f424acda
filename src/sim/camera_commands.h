#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands for the cameras, in the order --help lists them; each acts at once:
//   camera NAME working|missing|failing   a camera (front, rear, telephoto, ultrawide) works, is
//                                         taken away, or fails when an input is made for it
//   capture ok|empty|error                how photo captures end from now on
//   show qr "TEXT" | show nothing         what the operator holds up to the cameras
//   torch working|failing|missing         the torch of the default camera works, its
//                                         configuration lock fails, or it has none
// The command table takes these rows as they are.
const std::vector<CommandDefinition>& cameraCommands();

OperatorStepPtr parseCameraCommand(const CommandArgs& args);
OperatorStepPtr parseCaptureCommand(const CommandArgs& args);
OperatorStepPtr parseShowCommand(const CommandArgs& args);
OperatorStepPtr parseTorchCommand(const CommandArgs& args);

}  // namespace dvz
