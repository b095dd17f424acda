#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/station_process.h"

namespace dvz {

// What a scripted run of the executable left: what the station heard, how the executable ended,
// and what it wrote.
struct ScriptedRun {
  std::optional<StationLog> station;  // none when the station had not ended in time
  std::optional<int> exitStatus;      // none when the executable had not ended in time
  std::string console;                // the operator console (stderr)
  std::string output;                 // the application's own lines (stdout)
};

// Runs the real executable on virtual time with the operator script resources/scripts/SCRIPT.txt
// and, when `device` is given, the profile resources/devices/DEVICE.json (or the file DEVICE when
// it is a path, with a '/'), while a station in a process of its own sends `list` and listens
// until the device closes the link.
ScriptedRun runScripted(const std::string& list, const std::string& script,
                        const std::string& device = {});

// Expects the station to have heard "GetAllTests" and then exactly `messages`, the device to have
// closed the link, and the executable to have ended with status 0.
void expectRunEnded(const ScriptedRun& run, const std::vector<std::string>& messages);

}  // namespace dvz
