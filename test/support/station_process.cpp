/*
 * Forks a child that plays the station over a socket and writes what it hears as text lines into a
 * pipe, which the parent turns back into a StationLog. launch() makes the pipes and the child,
 * finish() reads the lines until end of file and reaps the child, and stop() kills a child that is
 * still there. A held start adds a second pipe, on which the child blocks until go() writes one
 * byte.
 */
#include "support/station_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "core/pt_manager.h"
#include "support/station.h"

namespace dvz {
namespace {

constexpr int kRetryMs = 50;

void writeAll(int fd, const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

// The child's whole life: one line per message heard, then "closed" or "failed: why".
[[noreturn]] void runStation(int port, const std::string& list, Duration giveUpAfter, int out,
                             int go) {
  if (go >= 0) {
    char c;
    // End of file gives 0 here: the parent closed its end without a byte, and the child leaves
    // without a line.
    if (::read(go, &c, 1) != 1) ::_exit(0);
  }
  // Counted from the release, so time spent held does not use up the limit.
  const WallTime end = WallClock::now() + giveUpAfter;
  Station station;
  while (!station.connect(port, Duration(0))) {
    if (WallClock::now() >= end) {
      writeAll(out, "failed: no device listening on port " + std::to_string(port) + "\n");
      ::_exit(0);
    }
    ::poll(nullptr, 0, kRetryMs);
  }
  bool answered = false;
  for (;;) {
    // One deadline covers connecting and all messages; once it has passed, the wait is 0 rather
    // than negative.
    const auto left = std::chrono::duration_cast<Duration>(end - WallClock::now());
    const auto message = station.readMessage(std::max(left, Duration(0)));
    if (!message) break;
    writeAll(out, *message + "\n");
    if (!answered && *message == getAllTestsMessage) {
      answered = true;
      station.sendFrame(testListFrameType, 0,
                        std::vector<std::uint8_t>(list.begin(), list.end()));
    }
  }
  // readMessage() gives nothing both on a closed link and on a timeout, so deviceClosed() tells
  // the two apart.
  writeAll(out, station.deviceClosed() ? "closed\n" : "failed: the device never closed\n");
  ::_exit(0);
}

}  // namespace

StationProcess::~StationProcess() { stop(); }

bool StationProcess::start(int port, const std::string& list, Duration giveUpAfter) {
  return launch(port, list, giveUpAfter, false);
}

bool StationProcess::startHeld(int port, const std::string& list, Duration giveUpAfter) {
  return launch(port, list, giveUpAfter, true);
}

void StationProcess::go() {
  if (go_ < 0) return;
  const char c = 'g';
  if (::write(go_, &c, 1) != 1) {
    // The station has gone already; finish() tells.
  }
  ::close(go_);
  go_ = -1;
}

bool StationProcess::launch(int port, const std::string& list, Duration giveUpAfter, bool held) {
  stop();
  int results[2], go[2] = {-1, -1};
  if (::pipe(results) != 0) return false;
  if (held && ::pipe(go) != 0) {
    ::close(results[0]);
    ::close(results[1]);
    return false;
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(results[0]);
    // While the child held this write end itself, its read in runStation() could never see end of
    // file.
    if (go[1] >= 0) ::close(go[1]);
    runStation(port, list, giveUpAfter, results[1], go[0]);
  }
  ::close(results[1]);
  if (go[0] >= 0) ::close(go[0]);
  if (pid < 0) {
    ::close(results[0]);
    if (go[1] >= 0) ::close(go[1]);
    return false;
  }
  pid_ = pid;
  results_ = results[0];
  go_ = go[1];
  return true;
}

std::optional<StationLog> StationProcess::finish(Duration timeout) {
  if (pid_ < 0) return std::nullopt;
  const WallTime end = WallClock::now() + timeout;
  std::string text;
  for (;;) {
    // Rounded up, so that 0.4 ms left still polls for 1 ms instead of counting as expired. On
    // expiry the child and its pipe are kept for stop().
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - WallClock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{results_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::read(results_, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  ::close(results_);
  results_ = -1;

  StationLog log;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line == "closed") {
      log.deviceClosed = true;
    } else if (line.rfind("failed: ", 0) == 0) {
      // "failed: " is 8 characters long, so "failed: the device never closed" leaves "the device
      // never closed".
      log.failure = line.substr(8);
    } else {
      log.messages.push_back(line);
    }
  }
  return log;
}

void StationProcess::stop() {
  // finish() sets pid_ to -1 after reaping, so a process number the system may have given out
  // again is not killed here.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (results_ >= 0) ::close(results_);
  results_ = -1;
  if (go_ >= 0) ::close(go_);
  go_ = -1;
}

}  // namespace dvz
