#include "sim/simulator.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "platform/foundation/system_messages.h"
#include "platform/ui/application.h"
#include "sim/device_profile.h"
#include "sim/resource_files.h"
#include "sim/sim_error.h"
#include "sim/stop_signals.h"

namespace dvz {
namespace {

// On virtual time a station in another process still lives in real time. Time stands while the
// start-up waits for one to connect (a bounded stretch), while a new one has not yet spoken, and
// until it has been quiet for a moment.
constexpr WorldPatience kStationPatience{milliseconds(1000), milliseconds(1000), milliseconds(2)};

}  // namespace

WorldPatience stationPatience() { return kStationPatience; }

Simulator::Simulator(SimulatorSetup setup)
    : setup_(std::move(setup)),
      runner_(
          OperatorRunner::Events{[this](const OperatorCommand& command, const std::string& why) {
                                   commandFailed(command, why);
                                 },
                                 [this] { commandsDone(); },
                                 // What the command acts on is on the console before it acts.
                                 [this](const OperatorCommand&) { console_.showScreenIfChanged(); }}),
      console_(setup_.console ? *setup_.console : std::cerr, runner_,
               setup_.drawInPlace
                   ? std::make_unique<TerminalScreen>(setup_.console ? *setup_.console : std::cerr,
                                                      setup_.rows, setup_.columns)
                   : nullptr) {}

void Simulator::commandFailed(const OperatorCommand& command, const std::string& why) {
  console_.say(command.source.where() + ": " + shortQuote(command.text, 80) + ": " + why);
  if (inScript_) end(1);
}

void Simulator::end(int status) {
  runner_.clear();
  if (!status_) status_ = status;
  MainQueue::main().quit();
}

void Simulator::commandsDone() {
  if (!inScript_ || status_) return;
  inScript_ = false;
  if (!runner_.stopped()) listenToTerminal();
}

void Simulator::listenToTerminal() {
  if (setup_.terminal >= 0) console_.startReading(setup_.terminal);
}

bool Simulator::finished() const {
  return status_ || UIApplication::sharedApplication().exitStatus() ||
         MainQueue::main().quitRequested();
}

int Simulator::run(const std::function<void()>& startApplication) {
  MainQueue& queue = MainQueue::main();
  // The screen shows whenever the queue has run what was ready and the screen changed.
  const TaskId look = queue.whenIdle([this] { console_.showScreenIfChanged(); });
  setSystemMessageSink([this](const std::string& line) { console_.say(line); });
  startApplication();
  if (setup_.script.empty()) {
    listenToTerminal();
  } else {
    inScript_ = true;
    runner_.append(setup_.script);
  }
  // Until the application ends, `quit` or a failed script command quits the queue, or (virtual
  // time) nothing can happen any more.
  if (!finished()) queue.run();
  queue.removeIdleObserver(look);
  setSystemMessageSink(nullptr);
  console_.stopReading();
  if (status_) return *status_;
  const std::optional<int> exit = UIApplication::sharedApplication().exitStatus();
  if (exit) console_.say("the application ended with status " + std::to_string(*exit));
  return exit.value_or(0);
}

int runSimulator(const Options& options, const std::function<void()>& startApplication) {
  DeviceProfile profile;
  SimulatorSetup setup;
  try {
    profile = options.deviceFile
                  ? loadProfile(findResource(*options.deviceFile, "devices", ".json",
                                             "device profile"))
                  : builtInProfile();
    if (options.scriptFile) {
      setup.script =
          loadScript(findResource(*options.scriptFile, "scripts", ".txt", "operator script"));
    }
  } catch (const SimError& e) {
    std::cerr << e.what() << std::endl;
    return 2;
  }
  std::unique_ptr<Clock> clock;
  if (options.virtualTime) {
    clock = std::make_unique<VirtualClock>(stationPatience());
  } else {
    clock = std::make_unique<RealClock>();
  }
  // Never freed: platform objects may use the queue until the very end of the process.
  MainQueue::install(new MainQueue(std::move(clock)));
  // Never freed either, for the same reason.
  SimulatedDevice::install(new SimulatedDevice);
  applyProfile(profile);
  setup.terminal = STDIN_FILENO;
  setup.console = &std::cerr;
  winsize size{};
  if (!options.log && ::isatty(STDERR_FILENO) && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_row > 0) {
    setup.drawInPlace = true;
    setup.rows = size.ws_row;
    setup.columns = size.ws_col;
  }
  Simulator simulator(std::move(setup));
  const StopSignals signals([&simulator](int signal) { simulator.end(statusForSignal(signal)); });
  return simulator.run(startApplication);
}

int simulatorMain(int argc, const char* const* argv,
                  const std::function<void(const Options&)>& startApplication) {
  const ParsedOptions parsed = parseOptions(argc, argv);
  if (parsed.exitStatus) {
    (*parsed.exitStatus == 0 ? std::cout : std::cerr) << parsed.text << std::flush;
    return *parsed.exitStatus;
  }
  return runSimulator(parsed.options, [&] { startApplication(parsed.options); });
}

}  // namespace dvz
