#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/virtual_terminal.h"

namespace dvz {

// The real devizevivod executable on a terminal of its own, as a person runs it: a
// pseudo-terminal of `rows` x `columns` is its stdin, stdout and stderr, and what it writes there
// is read into a VirtualTerminal of that size.
class TerminalProcess {
 public:
  TerminalProcess(int rows, int columns);
  ~TerminalProcess();
  TerminalProcess(const TerminalProcess&) = delete;
  TerminalProcess& operator=(const TerminalProcess&) = delete;

  bool start(const std::vector<std::string>& arguments);
  // Keys pressed at the terminal ("\r" is Enter).
  bool type(const std::string& keys);
  void signal(int number);
  // Reads what the executable writes until the terminal shows what `seen` looks for.
  bool waitUntil(const std::function<bool(const VirtualTerminal&)>& seen,
                 std::chrono::milliseconds timeout);
  // Until some row of the terminal holds `text`.
  bool waitForText(const std::string& text, std::chrono::milliseconds timeout);
  // Reads on until the executable ends; its exit status (or 128 + signal), none on timeout.
  std::optional<int> wait(std::chrono::milliseconds timeout);

  const VirtualTerminal& terminal() const { return terminal_; }

 private:
  // Takes what is there to read within `timeout`; false once nothing more can come.
  bool readSome(std::chrono::milliseconds timeout);
  void reap(bool block);

  int rows_, columns_;
  pid_t pid_ = -1;
  int controller_ = -1;
  std::optional<int> status_;
  VirtualTerminal terminal_;
};

}  // namespace dvz
