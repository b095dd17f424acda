#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "sim/operator_command.h"
#include "sim/operator_console.h"
#include "sim/operator_runner.h"
#include "sim/options.h"

namespace dvz {

struct SimulatorSetup {
  std::vector<OperatorCommand> script;  // run first; then the terminal's commands
  int terminal = 0;                     // the descriptor commands are typed on; -1: none
  std::ostream* console = nullptr;      // the operator console; none: stderr
  // The console is a terminal of `rows` x `columns`: draw the screen in place instead of a log.
  bool drawInPlace = false;
  int rows = 24, columns = 80;
};

// The simulated device around the application on the installed main queue: it starts the
// application, shows the screen as it changes, runs the script and then the terminal's commands,
// and runs the loop until the application ends (its exit status), `quit` (0), a failed script
// command (1), or until nothing can happen any more on the virtual clock (0).
class Simulator {
 public:
  explicit Simulator(SimulatorSetup setup);
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // `startApplication` launches it (UIApplication::launch with the delegate) and returns; it does
  // not run the loop.
  int run(const std::function<void()>& startApplication);
  // Ends the run that is under way with `status`, as a failed script command ends it.
  void end(int status);

 private:
  void commandFailed(const OperatorCommand& command, const std::string& why);
  void commandsDone();
  void listenToTerminal();
  bool finished() const;

  SimulatorSetup setup_;
  OperatorRunner runner_;
  OperatorConsole console_;
  bool inScript_ = false;
  std::optional<int> status_;
};

// How long a virtual clock lets a station in another process have its say (see WorldPatience):
// the executable's --virtual-time.
WorldPatience stationPatience();

// The executable's simulator: reads the profile and the script (a fault in either: its message
// on stderr and status 2, before anything starts), installs a main queue on the real or the
// virtual clock and a simulated device, applies the profile to it, and runs a Simulator on stdin
// and stderr. Ctrl-C, SIGTERM and SIGHUP end the run where it stands (the application hears
// nothing of it), with status 128 + the signal's number.
int runSimulator(const Options& options, const std::function<void()>& startApplication);

// All of the above from main()'s arguments: --help prints the usage (status 0), a bad command
// line its message (status 2).
int simulatorMain(int argc, const char* const* argv,
                  const std::function<void(const Options&)>& startApplication);

}  // namespace dvz
