// Whole scripted runs on the virtual clock, as the executable runs them. Each reports the real
// time a run takes from the launch to the application's end (the setting up and tearing down of
// the benchmark aside) against the virtual time it covers (virtual_s_per_s: how many times faster
// than real time), and how often the screen was drawn as text.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "app/application.h"
#include "core/manual_test_registry.h"
#include "core/settings.h"
#include "core/view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/render.h"
#include "platform/ui/uikit.h"
#include "sim/operator_command.h"
#include "sim/simulator.h"
#include "support/platform_reset.h"
#include "support/station_process.h"

namespace dvz {
namespace {

const char* const kManualTests[] = {"Earpiece", "Loud Speaker", "Vibration", "Flash Light",
                                    "Screen Damage", "NFC"};

const char* const kAutomaticTests[] = {
    "Accelerometer Sensor", "Barometer Sensor", "Battery",           "Gravity Sensor",
    "Gyroscope Sensor",     "Internal Memory",  "Magnetometer Sensor", "Orientation Sensor",
    "Processor",            "RAM",              "SIM Card",          "USB"};

// A stand-in manual test: its page, then the verdict prompt half a second later.
void registerStandInTests() {
  for (const char* name : kManualTests) {
    registerManualTestStart(name, [name](ViewController& runner) {
      runner.titlelabelTest->setText(name);
      runner.presentViewController(runner.ManualViewController, true);
      runner.afterInAttempt(milliseconds(500), [name](ViewController& r) {
        r.ManualViewController->presentViewController(
            r.makeVerdictAlert(name, "Did it work?", name), true);
      });
    });
  }
}

std::string manualScript() {
  std::string script = "wait \"Manual Tests\" 20000\ntap \"Manual Tests\"\n";
  for (std::size_t i = 0; i < std::size(kManualTests); ++i) script += "wait \"Yes\"\ntap \"Yes\"\n";
  script += "wait \"Charger\"\nquit\n";
  return script;
}

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

// What the runs of one benchmark covered, for its counters.
struct Totals {
  double virtualSeconds = 0;
  double drawings = 0;
  double screensShown = 0;

  void report(benchmark::State& state) const {
    const double runs = static_cast<double>(state.iterations());
    state.counters["virtual_s_per_run"] = benchmark::Counter(virtualSeconds / runs);
    state.counters["virtual_s_per_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
    state.counters["drawings_per_run"] = benchmark::Counter(drawings / runs);
    state.counters["screens_shown_per_run"] = benchmark::Counter(screensShown / runs);
  }
};

// One run through the Simulator on `queue`; false (and the benchmark skipped) when it failed.
bool runOnce(benchmark::State& state, MainQueue& queue, const std::string& script,
             Totals& totals, const std::function<void()>& launched = {}) {
  std::ostringstream console;
  Simulator simulator(SimulatorSetup{parseScript(script, "bench-run"), -1, &console});
  const TimePoint start = queue.now();
  const std::uint64_t drawings = screenRenderings();
  const WallTime began = WallClock::now();
  const int status = simulator.run([&] {
    launchApplication();
    if (launched) launched();
  });
  state.SetIterationTime(std::chrono::duration<double>(WallClock::now() - began).count());
  if (status != 0) {
    state.SkipWithError(("the scripted run failed:\n" + console.str()).c_str());
    return false;
  }
  totals.virtualSeconds += std::chrono::duration<double>(queue.now() - start).count();
  totals.drawings += static_cast<double>(screenRenderings() - drawings);
  const std::string shown = console.str();
  for (auto at = shown.find("---- screen at"); at != std::string::npos;
       at = shown.find("---- screen at", at + 1)) {
    ++totals.screensShown;
  }
  return true;
}

// Start-up with a list from the station, the manual chain with stand-in tests answered "Yes",
// and the grading screen.
void BM_WholeScriptedRun(benchmark::State& state) {
  Totals totals;
  for (auto _ : state) {
    MainQueue queue(std::make_unique<VirtualClock>());
    MainQueue::install(&queue);
    resetPlatformAndApplication();
    std::string list;
    for (const char* name : kManualTests) list += std::string("M_") + name + "#";
    list += "G_Charger#G_Overall Grading#";
    receivedTestList() = list;  // as delivered by the station during the start-up
    // After the launch, which registers the real tests, so that the stand-ins take their place.
    const bool ran = runOnce(state, queue, manualScript(), totals, registerStandInTests);
    resetPlatformAndApplication();
    MainQueue::install(nullptr);
    if (!ran) break;
  }
  totals.report(state);
}
BENCHMARK(BM_WholeScriptedRun)->Unit(benchmark::kMillisecond)->UseManualTime();

std::string automaticList() {
  std::string list;
  for (const char* name : kAutomaticTests) list += std::string("A_") + name + "#";
  return list + "G_Charger#G_Overall Grading#";
}

const char* const kGradingScript =
    "wait \"NEXT\" 60000\nswitch \"Charger\" on\ntap \"NEXT\"\nwait \"SUBMIT\" 10000\n"
    "tap \"SUBMIT\"\n";

// The twelve automatic tests and grading, the list handed over in the process.
void BM_AutomaticTestsAndGrading(benchmark::State& state) {
  Totals totals;
  for (auto _ : state) {
    MainQueue queue(std::make_unique<VirtualClock>());
    MainQueue::install(&queue);
    resetPlatformAndApplication();
    receivedTestList() = automaticList();
    const bool ran = runOnce(state, queue, kGradingScript, totals);
    resetPlatformAndApplication();
    MainQueue::install(nullptr);
    if (!ran) break;
  }
  totals.report(state);
}
BENCHMARK(BM_AutomaticTestsAndGrading)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same as the executable runs it on virtual time, with the station in a child process: it
// connects, gets the list in, and hears every verdict.
void BM_AutomaticTestsAndGradingWithAStationProcess(benchmark::State& state) {
  const std::string list = automaticList();
  const std::string script = kGradingScript;
  Totals totals;
  for (auto _ : state) {
    MainQueue queue(std::make_unique<VirtualClock>(stationPatience()));
    MainQueue::install(&queue);
    resetPlatformAndApplication();
    appSettings().hostLinkPort = freePort();
    // The station is up before the device, as a desktop station is, and hears of the device
    // once it listens.
    StationProcess station;
    station.startHeld(appSettings().hostLinkPort, list);
    bool ran = runOnce(state, queue, script, totals, [&] { station.go(); });
    resetPlatformAndApplication();  // closes the link, as the process's end would
    const auto heard = station.finish(milliseconds(10'000));
    if (ran && (!heard || heard->messages.size() != 16)) {
      std::string why = "the station did not hear the whole run:";
      if (heard) {
        for (const auto& m : heard->messages) why += " " + m;
        why += " / " + heard->failure;
      } else {
        why += " it did not end";
      }
      state.SkipWithError(why.c_str());
      ran = false;
    }
    resetPlatformAndApplication();
    MainQueue::install(nullptr);
    if (!ran) break;
  }
  totals.report(state);
}
BENCHMARK(BM_AutomaticTestsAndGradingWithAStationProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
