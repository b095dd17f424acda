/*
 * Runs an executable in a forked child and lets the caller drive and watch it. start() gives the
 * child a pipe as stdin and two temporary files as stdout and stderr; the reading methods open
 * those files afresh at each call, so output can be examined while the child still runs. The
 * waiting methods share one polling loop on the wall clock. How the child ended is kept in
 * status_, which wait() and kill() consult first, so that a child is reaped only once.
 */
#include "support/device_process.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/station.h"

namespace dvz {

namespace {
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The predicate is tested before the clock, so even a zero timeout gives it one chance.
template <class Pred>
bool poll(Pred pred, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (pred()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
}  // namespace

// execv() takes pointers to mutable characters and a null-terminated array, hence the copies. It
// returns only on failure; _exit() then ends the child without running the exit handlers inherited
// from the parent.
void execExecutable(const std::string& executable, const std::vector<std::string>& arguments) {
  std::string exe = executable;
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{exe.data()};
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(exe.c_str(), argv.data());
  ::_exit(127);
}

DeviceProcess::~DeviceProcess() {
  kill();
  if (!outPath_.empty()) ::unlink(outPath_.c_str());
  if (!errPath_.empty()) ::unlink(errPath_.c_str());
}

std::string DeviceProcess::tempFile(const std::string& text) {
  files_.push_back(std::make_unique<TempFile>(text, "devize-input"));
  return files_.back()->path();
}

int DeviceProcess::freePort() { return freeLoopbackPort(); }

bool DeviceProcess::start(const std::vector<std::string>& arguments, bool closeStdin) {
  // mkstemp() overwrites the X's in place, so these must be writable arrays, and they hold the
  // real paths afterwards.
  char outTemplate[] = "/tmp/devize-out-XXXXXX";
  char errTemplate[] = "/tmp/devize-err-XXXXXX";
  const int outFd = ::mkstemp(outTemplate);
  const int errFd = ::mkstemp(errTemplate);
  if (outFd < 0 || errFd < 0) return false;
  outPath_ = outTemplate;
  errPath_ = errTemplate;
  int in[2];
  if (::pipe(in) != 0) return false;
  pid_ = ::fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(outFd, 1);
    ::dup2(errFd, 2);
    ::close(in[0]);
    ::close(in[1]);
    execExecutable(executable_, arguments);
  }
  ::close(in[0]);
  ::close(outFd);
  ::close(errFd);
  // The parent keeps only the write end; closing it is what gives the child end of file on stdin.
  stdinFd_ = in[1];
  if (closeStdin) {
    ::close(stdinFd_);
    stdinFd_ = -1;
  }
  return true;
}

bool DeviceProcess::typeLine(const std::string& line) {
  if (stdinFd_ < 0) return false;
  const std::string text = line + "\n";
  return ::write(stdinFd_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::optional<int> DeviceProcess::wait(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  poll(
      [&] {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          // An exit with status 3 gives 3; death by SIGKILL, signal 9, gives 128 + 9 = 137.
          status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return status_.has_value();
      },
      timeout);
  return status_;
}

bool DeviceProcess::waitForStdoutLine(const std::string& line,
                                      std::chrono::milliseconds timeout) const {
  return poll(
      [&] {
        for (const auto& l : stdoutLines())
          if (l == line) return true;
        return false;
      },
      timeout);
}

bool DeviceProcess::waitForStderr(const std::string& fragment,
                                  std::chrono::milliseconds timeout) const {
  return poll([&] { return stderrText().find(fragment) != std::string::npos; }, timeout);
}

void DeviceProcess::kill() {
  if (stdinFd_ >= 0) {
    ::close(stdinFd_);
    stdinFd_ = -1;
  }
  // A child with a status is already reaped and its pid may belong to another process, so no
  // signal is sent then.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    status_ = 128 + SIGKILL;
  }
}

std::string DeviceProcess::stdoutText() const { return readFile(outPath_); }
std::string DeviceProcess::stderrText() const { return readFile(errPath_); }

std::vector<std::string> DeviceProcess::stdoutLines() const {
  std::vector<std::string> lines;
  std::stringstream text(stdoutText());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace dvz
