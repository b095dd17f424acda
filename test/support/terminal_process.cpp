/*
 * Starts the executable in a child process on a pseudo-terminal and passes what it writes to a
 * VirtualTerminal, so a test can ask what the screen shows. No thread reads in the background:
 * output moves on while waitUntil() or wait() runs, both by way of readSome(). start() has to come
 * first, as it sets the pid and the descriptor the others use. reap() fills status_, and once that
 * is set no further signal goes to the pid.
 */
#include "support/terminal_process.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "support/device_process.h"

namespace dvz {

TerminalProcess::TerminalProcess(int rows, int columns)
    : rows_(rows), columns_(columns), terminal_(rows, columns) {}

TerminalProcess::~TerminalProcess() {
  // Once the child has been reaped the system may give its pid to another process, so the kill is
  // tied to status_ being empty.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    // Blocks until the child is gone, which leaves no zombie; SIGKILL cannot be caught or ignored.
    reap(true);
  }
  if (controller_ >= 0) ::close(controller_);
}

bool TerminalProcess::start(const std::vector<std::string>& arguments) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // The size goes in with the fork, so the program finds the right rows and columns from its first
  // look at the terminal.
  pid_ = ::forkpty(&controller_, nullptr, nullptr, &size);
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    const rlimit noCore{0, 0};  // a test that ends it with a signal wants no core file
    ::setrlimit(RLIMIT_CORE, &noCore);
    execExecutable(DEVIZE_EXECUTABLE, arguments);
  }
  return true;
}

bool TerminalProcess::type(const std::string& keys) {
  return ::write(controller_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

void TerminalProcess::signal(int number) {
  if (pid_ > 0 && !status_) ::kill(pid_, number);
}

bool TerminalProcess::readSome(std::chrono::milliseconds timeout) {
  pollfd watch{controller_, POLLIN, 0};
  // A timeout gives true as well: nothing came yet, but more may. False is kept for the end of the
  // terminal.
  if (::poll(&watch, 1, static_cast<int>(timeout.count())) <= 0) return true;
  char buffer[8192];
  // On Linux the closed other side shows as a read error (EIO), not as zero bytes.
  const ssize_t n = ::read(controller_, buffer, sizeof buffer);
  // The terminal's other side closes when the executable has ended.
  if (n <= 0) return false;
  terminal_.write(std::string(buffer, static_cast<std::size_t>(n)));
  return true;
}

bool TerminalProcess::waitUntil(const std::function<bool(const VirtualTerminal&)>& seen,
                                std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Looked at before the deadline is, so even a timeout of zero gets one look at what has been
    // read so far.
    if (seen(terminal_)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    if (!readSome(std::min(left, std::chrono::milliseconds(50)))) return seen(terminal_);
  }
}

bool TerminalProcess::waitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return waitUntil([&](const VirtualTerminal& t) { return t.rowShowing(text) != 0; }, timeout);
}

void TerminalProcess::reap(bool block) {
  int status = 0;
  // With WNOHANG waitpid() gives 0 while the child still runs, and status_ stays empty.
  if (::waitpid(pid_, &status, block ? 0 : WNOHANG) == pid_) {
    // As a shell tells it: exit(3) gives 3, an end by SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
}

std::optional<int> TerminalProcess::wait(std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // Reading goes on between the looks at the child, because a program that fills the terminal's
  // buffer would block in its write and never end.
  while (!status_ && pid_ > 0) {
    reap(false);
    if (status_ || std::chrono::steady_clock::now() >= end) break;
    if (!readSome(std::chrono::milliseconds(20))) {
      // Nothing more to read: only the ending is left to wait for.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  // What it wrote last may still wait in the terminal: read on up to the terminal's end, which
  // comes once that is read.
  const auto drained = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
  // Bounded, since a process that inherited the terminal could hold it open after the child has
  // ended.
  while (status_ && std::chrono::steady_clock::now() < drained &&
         readSome(std::chrono::milliseconds(50))) {
  }
  return status_;
}

}  // namespace dvz
