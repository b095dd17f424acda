#pragma once

#include <vector>

#include "sim/operator_command.h"

namespace dvz {

// The operator's commands that change the simulated hardware while the application runs, in the
// order --help lists them; each acts at once:
//   sensor NAME STATE           a motion sensor or the barometer works, goes silent, stops or
//                               goes missing (running streams hear it at once)
//   permission motion|location|microphone|camera STATUS
//                               the motion, the location, the microphone or the camera
//                               permission's status (the application's location managers hear
//                               a location change)
//   battery STATE               the battery's state (plugging the cable in or out)
//   battery level PERCENT|unknown
//                               the battery's charge, or a battery that cannot be read
//   thermal STATE               how hot the device runs: nominal, fair, serious, critical
//   cellular TECH|none          the radio's access technology, or no SIM
//   disk full|ok                whether the disk is out of space
// The command table takes these rows as they are.
const std::vector<CommandDefinition>& deviceCommands();

OperatorStepPtr parseSensorCommand(const CommandArgs& args);
OperatorStepPtr parsePermissionCommand(const CommandArgs& args);
OperatorStepPtr parseBatteryCommand(const CommandArgs& args);
OperatorStepPtr parseThermalCommand(const CommandArgs& args);
OperatorStepPtr parseCellularCommand(const CommandArgs& args);
OperatorStepPtr parseDiskCommand(const CommandArgs& args);

}  // namespace dvz
