// Whole scripted runs on the virtual clock, as the executable runs them. Each reports the real
// time a run takes from the launch to the application's end (the setting up and tearing down of
// the benchmark aside) against the virtual time it covers (virtual_s_per_s: how many times faster
// than real time), and how often the screen was drawn as text. The runs of the whole built-in
// list also report the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <functional>
#include <sstream>

#include "app/application.h"
#include "app/default_test_list.h"
#include "core/manual_test_registry.h"
#include "core/settings.h"
#include "core/view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/render.h"
#include "platform/ui/uikit.h"
#include "sim/device_profile.h"
#include "sim/operator_command.h"
#include "sim/simulator.h"
#include "support/platform_reset.h"
#include "support/process_memory.h"
#include "support/station.h"
#include "support/station_process.h"
#include "support/whole_run.h"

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
    appSettings().hostLinkPort = freeLoopbackPort();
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

// The whole built-in list from a station in a child process, with the device's operator script
// from resources/scripts, on the built-in phone, a tablet and an older small phone.
struct WholeListDevice {
  const char* profile;  // resources/devices/NAME.json; none: the built-in device
  const char* script;   // resources/scripts/NAME.txt
};
const WholeListDevice kWholeListDevices[] = {
    {nullptr, "whole-run"}, {"ipad", "whole-run-ipad"}, {"iphone-se", "whole-run-iphone-se"}};

std::string resource(const std::string& folder, const std::string& name, const char* extension) {
  return std::string(DEVIZE_SOURCE_DIR) + "/resources/" + folder + "/" + name + extension;
}

void BM_WholeBuiltInList(benchmark::State& state) {
  const WholeListDevice& device = kWholeListDevices[state.range(0)];
  const DeviceProfile profile = device.profile
                                    ? loadProfile(resource("devices", device.profile, ".json"))
                                    : builtInProfile();
  const auto script = loadScript(resource("scripts", device.script, ".txt"));
  const std::string list = defaultTestList();
  double virtualSeconds = 0;
  double residentGrowth = 0;
  std::size_t peakResident = 0;
  for (auto _ : state) {
    const std::size_t residentBefore = residentBytes();
    resetPeakResident();
    const WholeRun run = runWholeList(profile, list, script);
    const std::size_t peak = peakResidentBytes();
    peakResident = std::max(peakResident, peak);
    residentGrowth += static_cast<double>(peak > residentBefore ? peak - residentBefore : 0);
    state.SetIterationTime(std::chrono::duration<double>(run.realTime).count());
    if (run.status != 0 || !run.station || run.station->messages.empty() ||
        run.station->messages.back() != "*%Hello#AllTestDone#pass#%*") {
      state.SkipWithError(("the run did not reach its end:\n" + run.console).c_str());
      break;
    }
    virtualSeconds += std::chrono::duration<double>(run.virtualTime).count();
  }
  const double runs = static_cast<double>(state.iterations());
  constexpr double kMiB = 1024.0 * 1024.0;
  state.counters["virtual_s_per_run"] = benchmark::Counter(virtualSeconds / runs);
  state.counters["virtual_s_per_s"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = benchmark::Counter(static_cast<double>(peakResident) / kMiB);
  state.counters["rss_growth_MiB"] = benchmark::Counter(residentGrowth / runs / kMiB);
}
BENCHMARK(BM_WholeBuiltInList)
    ->ArgName("device")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
