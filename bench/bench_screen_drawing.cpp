// One drawing of the operator's screen: the automatic-tests screen of a list longer than the
// screen, its rows on the screen showing their verdicts, drawn again after each change as the
// console and a pending `wait` see it (the layout pass, the screen's text, the lines of the
// device). The drawing is what a row's change costs beyond the test itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "core/run_state.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/driver.h"
#include "platform/ui/screen_changes.h"
#include "sim/screen_text.h"
#include "support/platform_reset.h"

namespace dvz {
namespace {

void BM_DrawingTheAutomaticScreen(benchmark::State& state) {
  auto queue = std::make_unique<MainQueue>(std::make_unique<VirtualClock>());
  MainQueue::install(queue.get());
  resetPlatformAndApplication();
  std::string list;
  for (int i = 0; i < 100; ++i) list += "A_Battery#";
  receivedTestList() = list;  // as delivered by the station during the start-up
  launchApplication();
  std::shared_ptr<AutomaticTestViewController> automatic;
  while (!automatic || !automatic->isViewLoaded()) {
    if (!queue->advanceToNext()) break;
    automatic = std::dynamic_pointer_cast<AutomaticTestViewController>(topScreenController());
  }
  // The first rows have their verdicts by then.
  queue->advance(milliseconds(5'000));
  if (!automatic || operatorScreen().find("Battery") == std::string::npos) {
    state.SkipWithError("the automatic screen never showed its rows");
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    noteScreenChange();
    bytes += operatorScreen().size();
  }
  benchmark::DoNotOptimize(bytes);
  const std::string& screen = operatorScreen();
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = screen.find("Battery", at)) != std::string::npos; ++at) ++rows;
  state.counters["screen_bytes"] = static_cast<double>(screen.size());
  state.counters["rows_shown"] = static_cast<double>(rows);
  resetPlatformAndApplication();
  MainQueue::install(nullptr);
  // The queue still holds the rows' steps, whose parts need an installed queue when they go.
  static_cast<void>(queue.release());
}
BENCHMARK(BM_DrawingTheAutomaticScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
