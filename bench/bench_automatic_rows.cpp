// The automatic-tests screen with a long list: from the launch with the list in hand until every
// row shows its name and image and the scheduler has queued every test. Reports, beside the real
// time, the peak of the heap bytes the run holds and the growth of the process's peak resident
// memory, each in total and per token; both should grow in proportion to the list.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/application.h"
#include "core/run_state.h"
#include "core/view_controller.h"
#include "diagnostics/automatic/automatic_schedule.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/driver.h"
#include "platform/ui/uikit.h"
#include "support/platform_reset.h"
#include "support/process_memory.h"

// Every allocation of this program is counted by its usable size, so that a run's peak of live
// heap bytes can be read.
namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* counted(void* p) {
  if (!p) throw std::bad_alloc();
  const std::size_t now = liveBytes += malloc_usable_size(p);
  std::size_t peak = peakBytes.load();
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void release(void* p) noexcept {
  if (!p) return;
  liveBytes -= malloc_usable_size(p);
  std::free(p);
}

void* alignedAlloc(std::size_t size, std::align_val_t align) {
  const auto a = static_cast<std::size_t>(align);
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

}  // namespace

void* operator new(std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new[](std::size_t size) { return counted(std::malloc(size ? size : 1)); }
void* operator new(std::size_t size, std::align_val_t align) {
  return counted(alignedAlloc(size ? size : 1, align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return counted(alignedAlloc(size ? size : 1, align));
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }

namespace dvz {
namespace {

// `count` "A_" tokens naming every automatic test in turn.
std::string longList(std::size_t count) {
  const auto tests = automaticTests();
  std::string list;
  for (std::size_t i = 0; i < count; ++i) {
    list += std::string("A_") + tests[i % tests.size()].name + "#";
  }
  return list;
}

// Runs the queue until the automatic-tests screen has loaded, then until its scheduler has run.
bool runToScheduledRows(MainQueue& queue, std::size_t rows) {
  std::shared_ptr<AutomaticTestViewController> automatic;
  while (!automatic || !automatic->isViewLoaded()) {
    if (!queue.advanceToNext()) return false;
    automatic = std::dynamic_pointer_cast<AutomaticTestViewController>(topScreenController());
  }
  queue.advance(milliseconds(600));  // the scheduler runs 500 ms after the load
  return automatic->testView.size() == rows &&
         automatic->testView.back().image != nullptr;
}

void BM_AutomaticRows(benchmark::State& state) {
  const auto tokens = static_cast<std::size_t>(state.range(0));
  const std::string list = longList(tokens);
  double heapPeak = 0;
  double residentPeak = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto queue = std::make_unique<MainQueue>(std::make_unique<VirtualClock>());
    MainQueue::install(queue.get());
    resetPlatformAndApplication();
    receivedTestList() = list;  // as delivered by the station during the start-up
    const std::size_t heapBefore = liveBytes.load();
    peakBytes = heapBefore;
    const std::size_t residentBefore = residentBytes();
    resetPeakResident();
    state.ResumeTiming();

    launchApplication();
    const bool shown = runToScheduledRows(*queue, tokens);

    state.PauseTiming();
    heapPeak += static_cast<double>(peakBytes.load() - heapBefore);
    const std::size_t peakResident = peakResidentBytes();
    residentPeak +=
        static_cast<double>(peakResident > residentBefore ? peakResident - residentBefore : 0);
    resetPlatformAndApplication();
    MainQueue::install(nullptr);
    // The queue still holds every test's step, and those steps' parts need an installed queue
    // when they go; a run's queue is left behind instead of destroyed.
    static_cast<void>(queue.release());
    state.ResumeTiming();
    if (!shown) {
      state.SkipWithError("the rows never all showed");
      break;
    }
  }
  const double runs = static_cast<double>(state.iterations());
  constexpr double kMiB = 1024.0 * 1024.0;
  state.counters["heap_peak_MiB"] = heapPeak / runs / kMiB;
  state.counters["heap_B_per_token"] = heapPeak / runs / static_cast<double>(tokens);
  state.counters["rss_peak_MiB"] = residentPeak / runs / kMiB;
}
BENCHMARK(BM_AutomaticRows)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
