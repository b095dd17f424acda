#include "sim/operator_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <sstream>
#include <utility>

#include "platform/device/simulated_device.h"
#include "platform/privacy/permission_hardware.h"
#include "platform/ui/screen_changes.h"
#include "sim/screen_text.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// A progress bar's line: "[#####---------------] 0.23".
bool isProgressLine(const std::string& line) {
  const auto close = line.find("] ");
  if (line.empty() || line[0] != '[' || close == std::string::npos || close + 2 == line.size()) {
    return false;
  }
  const auto cells = line.substr(1, close - 1), value = line.substr(close + 2);
  return cells.find_first_not_of("#-") == std::string::npos &&
         value.find_first_not_of("0123456789.") == std::string::npos;
}

// The screen with its progress values left out: a change of it shows at once.
std::string outline(const std::string& screen) {
  std::istringstream in(screen);
  std::string out;
  for (std::string line; std::getline(in, line);)
    out += (isProgressLine(line) ? "[progress]" : line) + "\n";
  return out;
}

}  // namespace

OperatorConsole::OperatorConsole(std::ostream& out, OperatorRunner& runner)
    : out_(out), runner_(runner), origin_(MainQueue::main().now()) {
  simulatedHardware<PermissionHardware>().onAnswer = [this](const PermissionPrompt& prompt,
                                                            bool allow) {
    say("permission prompt " + prompt.title + ": " + (allow ? "Allow" : "Don't Allow"));
  };
}

OperatorConsole::~OperatorConsole() {
  stopReading();
  if (showTask_ != 0 && MainQueue::installed()) MainQueue::main().cancel(showTask_);
  simulatedHardware<PermissionHardware>().onAnswer = nullptr;
}

void OperatorConsole::say(const std::string& line) { out_ << line << std::endl; }

void OperatorConsole::showScreenIfChanged() {
  const std::uint64_t changes = screenChangeCount();
  if (lookedAt_ == changes) return;
  lookedAt_ = changes;
  std::string screen = operatorScreen();
  if (screen == shown_) return;
  MainQueue& queue = MainQueue::main();
  const TimePoint now = queue.now();
  if (lastShown_ && now - *lastShown_ < kScreenInterval && outline(screen) == outline(shown_)) {
    if (showTask_ == 0) {
      showTask_ = queue.after(*lastShown_ + kScreenInterval - now, [this] {
        showTask_ = 0;
        lookedAt_.reset();  // what was held back is to be shown now
        showScreenIfChanged();
      });
    }
    return;
  }
  lastShown_ = now;
  shown_ = std::move(screen);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - origin_);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "---- screen at %lld.%03lld s ----",
                static_cast<long long>(ms.count() / 1000),
                static_cast<long long>(ms.count() % 1000));
  out_ << stamp << "\n" << shown_ << std::flush;
}

void OperatorConsole::startReading(int fd, std::string sourceName) {
  stopReading();
  fd_ = fd;
  source_ = std::move(sourceName);
  watch_ = MainQueue::main().watchFd(fd, POLLIN, [this](short) { readAvailable(); });
}

void OperatorConsole::stopReading() {
  if (watch_ != 0 && MainQueue::installed()) MainQueue::main().unwatch(watch_);
  watch_ = 0;
}

void OperatorConsole::readAvailable() {
  char buffer[4096];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  if (n <= 0) {
    // End of input (or a broken terminal): a last line without its line feed still counts.
    stopReading();
    if (!partial_.empty()) handleLine(std::exchange(partial_, {}));
    return;
  }
  partial_.append(buffer, static_cast<std::size_t>(n));
  for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
    std::string line = partial_.substr(0, end);
    partial_.erase(0, end + 1);
    handleLine(line);
  }
}

void OperatorConsole::handleLine(const std::string& line) {
  try {
    if (auto command = parseCommandLine(line, SourceLine{source_, ++lineNumber_})) {
      runner_.append(std::move(*command));
    }
  } catch (const SimError& e) {
    say(e.what());
  }
}

}  // namespace dvz
