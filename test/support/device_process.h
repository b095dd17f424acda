#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_file.h"

namespace dvz {

// In a child process just forked: becomes `executable` (the devizevivod executable, or a build of
// it), given `arguments`.
[[noreturn]] void execExecutable(const std::string& executable,
                                 const std::vector<std::string>& arguments);

// The real devizevivod executable in a child process, its stdout and stderr captured in files.
class DeviceProcess {
 public:
  DeviceProcess() = default;
  ~DeviceProcess();
  DeviceProcess(const DeviceProcess&) = delete;
  DeviceProcess& operator=(const DeviceProcess&) = delete;

  // A file holding `text` (a script, a profile) for the process to read; removed with the process.
  std::string tempFile(const std::string& text);

  // A port on 127.0.0.1 that was free a moment ago.
  static int freePort();

  // Another copy of the executable to start instead of the one the build made.
  void useExecutable(std::string path) { executable_ = std::move(path); }

  // Starts the executable with `arguments`; stdin is an empty pipe that stays open unless
  // `closeStdin` is set.
  bool start(const std::vector<std::string>& arguments, bool closeStdin = false);
  // Writes a line to the process's stdin (the operator's terminal).
  bool typeLine(const std::string& line);
  // Waits for the process to end; its exit status (or 128 + signal), none on timeout.
  std::optional<int> wait(std::chrono::milliseconds timeout);
  // Waits until the captured stdout holds `line` as a whole line.
  bool waitForStdoutLine(const std::string& line, std::chrono::milliseconds timeout) const;
  bool waitForStderr(const std::string& fragment, std::chrono::milliseconds timeout) const;
  void kill();

  std::string stdoutText() const;
  std::string stderrText() const;
  std::vector<std::string> stdoutLines() const;
  bool running() const { return pid_ > 0 && !status_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  std::optional<int> status_;
  std::string outPath_, errPath_;
  std::string executable_ = DEVIZE_EXECUTABLE;
  std::vector<std::unique_ptr<TempFile>> files_;
};

}  // namespace dvz
