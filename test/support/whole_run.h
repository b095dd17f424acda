#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"
#include "sim/device_profile.h"
#include "sim/operator_command.h"
#include "support/station_process.h"

namespace dvz {

// One movie a run recorded: its frames, and whether it has a sound track of the same length.
struct MadeMovie {
  int frames = 0;
  bool withSound = false;
};

// What one whole run of the application told and left.
struct WholeRun {
  int status = -1;                     // the simulator's exit status
  std::string console;                 // the operator's console
  std::optional<StationLog> station;   // what the station heard; none when it never ended
  std::vector<std::string> records;    // the run's TestResult, as the results screen lists it
  // What was still going or registered once the application had ended, one line each.
  std::vector<std::string> leftBehind;
  Duration virtualTime{};              // from the launch to the end
  Duration realTime{};                 // the same, on the wall clock
  std::vector<MadeMovie> movies;       // the movies it wrote
  std::vector<double> soundRecordingSeconds;  // the length of each sound recording it wrote
};

// A whole run in this process, as the executable runs it with --virtual-time: a fresh main queue
// on a virtual clock that lets a station in another process have its say, a fresh simulated
// device made as `profile` says, a station in a child process that hands over `list`, and the
// operator's `script`.
WholeRun runWholeList(const DeviceProfile& profile, const std::string& list,
                      const std::vector<OperatorCommand>& script);

// What the application holds on to after its end that it should have let go: delayed steps and
// timers on the main queue, the runners' delayed selectors, their notification observers beyond
// the four application-state ones every runner keeps, their observers of the shared audio
// session, their Bluetooth scan; sounds, vibrations and videos still playing, sound or movie
// recordings under way, capture sessions still running, the torch on; background work under way
// or the background worker thread still up.
std::vector<std::string> whatIsLeftBehind();

}  // namespace dvz
