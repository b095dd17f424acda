// The executable itself on the virtual clock with a long automatic list handed over by a station in
// another process, its operator console logging every screen and its script waiting for the
// grading screen that follows the last row. Reports the executable's own processor time per token
// of the list (also less what a run of a one-token list takes: the start and the end), its peak
// resident memory and how far that grew beyond a run of a one-token list,
// and how many bytes its operator console wrote. A run that has not ended after a while is
// stopped, and then reports what it got through (tokens_heard_per_token below 1).
//
// DEVIZE_BENCH_EXECUTABLE names another build of the executable to measure instead of this one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/station.h"
#include "support/station_process.h"

namespace dvz {
namespace {

// Whatever the run got through by then is what it reports.
constexpr auto kGiveUpAfter = std::chrono::seconds(300);

// Each row takes this long on the time grid of the automatic tests.
constexpr long long kMsPerToken = 1700;
// The longest a script's `wait` or `sleep` may last.
constexpr long long kLongestStepMs = 86'400'000;

// The operator waits for the grading screen that follows the last row (sleeping through whole
// days first where the list takes longer than the longest wait), then ends the run there.
std::string script(std::size_t tokens) {
  std::string text;
  const long long whole = static_cast<long long>(tokens) * kMsPerToken;
  for (long long day = 0; day < whole / kLongestStepMs; ++day) {
    text += "sleep " + std::to_string(kLongestStepMs) + "\n";
  }
  text += "wait \"NEXT\" " + std::to_string(kLongestStepMs) + "\n";
  return text + "tap \"NEXT\"\nwait \"SUBMIT\" 10000\ntap \"SUBMIT\"\n";
}

std::string executable() {
  if (const char* other = std::getenv("DEVIZE_BENCH_EXECUTABLE"); other && *other) return other;
  return DEVIZE_EXECUTABLE;
}

std::string repeated(const std::string& token, std::size_t count) {
  std::string list;
  list.reserve(token.size() * count);
  for (std::size_t i = 0; i < count; ++i) list += token;
  return list;
}

struct ProcessRun {
  bool started = false;
  bool ended = false;          // on its own, with status 0
  std::size_t heard = 0;       // verdicts the station heard
  double cpuSeconds = 0;       // user and system time of the executable
  double wallSeconds = 0;
  std::size_t peakResident = 0;  // bytes
  std::size_t consoleBytes = 0;  // what the operator console wrote
};

// One run of the executable with `list` from a station process.
ProcessRun runExecutable(const std::string& list, const std::string& testName,
                         std::size_t tokens) {
  ProcessRun result;
  char scriptPath[] = "/tmp/devize-bench-script-XXXXXX";
  const int scriptFd = ::mkstemp(scriptPath);
  if (scriptFd < 0) return result;
  {
    std::ofstream(scriptPath) << script(tokens);
  }
  ::close(scriptFd);

  const int port = freeLoopbackPort();
  StationProcess station;
  if (!station.start(port, list, kGiveUpAfter + std::chrono::seconds(30))) {
    ::unlink(scriptPath);
    return result;
  }
  int console[2];
  if (::pipe(console) != 0) {
    ::unlink(scriptPath);
    return result;
  }
  const auto began = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(console[1], 2);
    ::close(console[0]);
    ::close(console[1]);
    std::string exe = executable(), port_ = std::to_string(port), script = scriptPath;
    std::string virtualTime = "--virtual-time", portFlag = "--port", scriptFlag = "--script";
    char* argv[] = {exe.data(),      virtualTime.data(), portFlag.data(), port_.data(),
                    scriptFlag.data(), script.data(),    nullptr};
    ::execv(exe.c_str(), argv);
    ::_exit(127);
  }
  ::close(console[1]);
  if (pid < 0) {
    ::close(console[0]);
    ::unlink(scriptPath);
    return result;
  }
  result.started = true;
  // The console is read (and counted) as it comes, so that the executable never waits on it.
  std::atomic<std::size_t> consoleBytes{0};
  std::thread reader([fd = console[0], &consoleBytes] {
    char buffer[1 << 16];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
      if (n > 0) consoleBytes += static_cast<std::size_t>(n);
      if (n < 0 && errno != EINTR) break;
    }
    ::close(fd);
  });
  // A run that goes on too long is ended, which ends the station's link too.
  std::atomic<bool> done{false};
  std::thread watchdog([pid, &done, began] {
    while (!done && std::chrono::steady_clock::now() - began < kGiveUpAfter) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!done) ::kill(pid, SIGKILL);
  });
  const auto log = station.finish(kGiveUpAfter + std::chrono::seconds(60));
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  result.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  done = true;
  watchdog.join();
  reader.join();
  ::unlink(scriptPath);

  result.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  result.peakResident = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
  result.consoleBytes = consoleBytes;
  if (log) {
    const std::string verdict = "*%Hello#" + testName + "#";
    for (const std::string& message : log->messages) {
      if (message.rfind(verdict, 0) == 0) ++result.heard;
    }
  }
  return result;
}

// Short lists run several times and report the mean, so that the start's own variation does not
// hide what the tokens cost; the peak memory is the highest of the runs.
ProcessRun meanOfRuns(const std::string& list, const std::string& testName, std::size_t tokens) {
  const std::size_t runs = std::clamp<std::size_t>(10'000 / tokens, 1, 10);
  ProcessRun mean;
  mean.started = mean.ended = true;
  for (std::size_t i = 0; i < runs; ++i) {
    const ProcessRun run = runExecutable(list, testName, tokens);
    mean.started = mean.started && run.started;
    mean.ended = mean.ended && run.ended;
    mean.heard += run.heard;
    mean.cpuSeconds += run.cpuSeconds / static_cast<double>(runs);
    mean.wallSeconds += run.wallSeconds / static_cast<double>(runs);
    mean.peakResident = std::max(mean.peakResident, run.peakResident);
    mean.consoleBytes += run.consoleBytes;
  }
  mean.heard /= runs;
  mean.consoleBytes /= runs;
  return mean;
}

// A one-token list: the start and end that every run costs, what longer lists grow from.
const ProcessRun& baseline() {
  static const ProcessRun run = meanOfRuns("A_Battery#", "Battery", 1);
  return run;
}

void report(benchmark::State& state, const ProcessRun& run, std::size_t tokens) {
  constexpr double kMiB = 1024.0 * 1024.0;
  const double n = static_cast<double>(tokens);
  const double heard = static_cast<double>(run.heard);
  const double through = heard > 0 ? heard : n;
  state.counters["cpu_ms_per_token"] = run.cpuSeconds * 1e3 / through;
  // Less what the start and end cost, as a one-token list shows them.
  state.counters["cpu_ms_per_token_beyond_start"] =
      std::max(0.0, run.cpuSeconds - baseline().cpuSeconds) * 1e3 / through;
  state.counters["tokens_heard_per_token"] = heard / n;
  state.counters["wall_s"] = run.wallSeconds;
  state.counters["peak_rss_MiB"] = static_cast<double>(run.peakResident) / kMiB;
  const std::size_t base = baseline().peakResident;
  state.counters["rss_growth_MiB"] =
      static_cast<double>(run.peakResident > base ? run.peakResident - base : 0) / kMiB;
  state.counters["console_MiB"] = static_cast<double>(run.consoleBytes) / kMiB;
  state.counters["console_B_per_token"] = static_cast<double>(run.consoleBytes) / n;
}

// `name`'s token repeated `tokens` times.
void runList(benchmark::State& state, const std::string& name, std::size_t tokens) {
  const std::string list = repeated("A_" + name + "#", tokens);
  baseline();
  for (auto _ : state) {
    const ProcessRun run = meanOfRuns(list, name, tokens);
    state.SetIterationTime(run.cpuSeconds);
    report(state, run, tokens);
    if (!run.started) {
      state.SkipWithError("the executable did not start");
    } else if (!run.ended) {
      // A skipped benchmark shows no counters: the message carries them.
      std::string why = "the run did not reach its end; it got through";
      for (const auto& [counterName, counter] : state.counters) {
        why += " " + counterName + "=" + std::to_string(counter.value);
      }
      state.SkipWithError(why.c_str());
    }
  }
}

// `A_Battery#` repeated N times.
void BM_AutomaticListThroughTheExecutable(benchmark::State& state) {
  runList(state, "Battery", static_cast<std::size_t>(state.range(0)));
}
BENCHMARK(BM_AutomaticListThroughTheExecutable)
    ->ArgName("tokens")
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

// The longest list a station may hand over, all of it `A_RAM#`: 174,762 tokens in 1 MiB.
void BM_MebibyteOfRAMTests(benchmark::State& state) {
  constexpr std::size_t kListLimit = 1024 * 1024;
  runList(state, "RAM", kListLimit / std::string("A_RAM#").size());
}
BENCHMARK(BM_MebibyteOfRAMTests)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace
}  // namespace dvz

BENCHMARK_MAIN();
