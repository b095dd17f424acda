// The Battery Drain's processor load on real time: how much of one core the background queue's
// low-priority worker takes while it runs the load (core_share, 1.0 = one whole core), and how
// late the main queue runs a task due every millisecond meanwhile, against the same queue with
// no load (late_us_mean, late_us_max).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "diagnostics/sensors_radios/battery_drain_vc.h"
#include "platform/dispatch/background_queue.h"
#include "platform/dispatch/main_queue.h"

namespace dvz {
namespace {

constexpr Duration kWindow = milliseconds(200);

double seconds(const timespec& t) { return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9; }

double processCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto tv = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
  return tv(usage.ru_utime) + tv(usage.ru_stime);
}

double thisThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return seconds(t);
}

// The load as the Battery Drain run starts it: its countdown far from its end, its own item.
struct Load {
  std::shared_ptr<BatteryDrainCountdown> time = std::make_shared<BatteryDrainCountdown>(599);
  DispatchWorkItemPtr item;

  void start() {
    item = makeProcessorLoadItem(time, std::make_shared<ProcessorLoadTally>());
    dispatchBackgroundAsync(item);
    BackgroundQueue::global().waitUntilStarted(1, std::chrono::milliseconds(10'000));
  }
  void stop() {
    time->store(1);
    BackgroundQueue::global().waitUntilIdle(std::chrono::milliseconds(10'000));
    BackgroundQueue::global().shutDown();
  }
};

void BM_LoadThreadCoreShare(benchmark::State& state) {
  MainQueue queue(std::make_unique<RealClock>());
  MainQueue::install(&queue);
  Load load;
  load.start();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double cpu0 = processCpuSeconds() - thisThreadCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    queue.advance(kWindow);  // the main queue idles in poll() meanwhile
    cpu += processCpuSeconds() - thisThreadCpuSeconds() - cpu0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  }
  load.stop();
  MainQueue::install(nullptr);
  state.counters["core_share"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_LoadThreadCoreShare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Arg 1: with the load running; 0: without.
void BM_MainQueueLatenessUnderLoad(benchmark::State& state) {
  MainQueue queue(std::make_unique<RealClock>());
  MainQueue::install(&queue);
  Load load;
  if (state.range(0)) load.start();
  double total = 0, worst = 0;
  std::int64_t ticks = 0;
  for (auto _ : state) {
    const TimePoint due = queue.now() + milliseconds(1);
    TimePoint ran{};
    queue.after(milliseconds(1), [&] { ran = queue.now(); });
    queue.advance(milliseconds(2));
    const double late = static_cast<double>((ran - due).count());
    total += late;
    worst = std::max(worst, late);
    ++ticks;
  }
  if (state.range(0)) load.stop();
  MainQueue::install(nullptr);
  state.counters["late_us_mean"] = ticks ? total / static_cast<double>(ticks) : 0;
  state.counters["late_us_max"] = worst;
}
BENCHMARK(BM_MainQueueLatenessUnderLoad)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("load")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(500);

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
