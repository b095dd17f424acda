// One whole scripted run on the virtual clock: start-up with a list from the station, the manual
// chain with stand-in tests answered "Yes", and the grading screen. Reports the real time a run
// takes and the virtual time it covers.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/application.h"
#include "core/manual_test_registry.h"
#include "core/view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/uikit.h"
#include "sim/operator_command.h"
#include "sim/simulator.h"
#include "support/platform_reset.h"

namespace dvz {
namespace {

const char* const kManualTests[] = {"Earpiece", "Loud Speaker", "Vibration", "Flash Light",
                                    "Screen Damage", "NFC"};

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

std::string runScript() {
  std::string script = "wait \"Manual Tests\" 20000\ntap \"Manual Tests\"\n";
  for (std::size_t i = 0; i < std::size(kManualTests); ++i) script += "wait \"Yes\"\ntap \"Yes\"\n";
  script += "wait \"Charger\"\nquit\n";
  return script;
}

void BM_WholeScriptedRun(benchmark::State& state) {
  double virtualSeconds = 0;
  for (auto _ : state) {
    MainQueue queue(std::make_unique<VirtualClock>());
    MainQueue::install(&queue);
    resetPlatformAndApplication();
    registerStandInTests();
    std::string list;
    for (const char* name : kManualTests) list += std::string("M_") + name + "#";
    list += "G_Charger#G_Overall Grading#";
    receivedTestList() = list;  // as delivered by the station during the start-up

    std::ostringstream console;
    Simulator simulator(SimulatorSetup{parseScript(runScript(), "bench-run"), -1, &console});
    const TimePoint start = queue.now();
    const int status = simulator.run([] { launchApplication(); });
    if (status != 0) {
      state.SkipWithError(("the scripted run failed:\n" + console.str()).c_str());
      break;
    }
    virtualSeconds += std::chrono::duration<double>(queue.now() - start).count();
    resetPlatformAndApplication();
    MainQueue::install(nullptr);
  }
  state.counters["virtual_s_per_run"] =
      benchmark::Counter(virtualSeconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeScriptedRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
