#pragma once

#include <csignal>
#include <functional>

#include "platform/dispatch/main_queue.h"

namespace dvz {

// Ctrl-C (SIGINT), SIGTERM and SIGHUP, taken from the process while the object lives and handed
// to `onSignal` as a task of the main queue, so that the run ends through its normal way out and
// what it leaves behind (the simulated disk, the terminal's settings) is cleaned up. The handler
// itself only writes the signal's number to a pipe that the queue watches; the pipe does not by
// itself keep the queue running. The signals have what they had before once the object is gone.
class StopSignals {
 public:
  explicit StopSignals(std::function<void(int signal)> onSignal);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

 private:
  void readSignal();
  void restore();

  std::function<void(int)> onSignal_;
  int read_ = -1;
  int write_ = -1;
  TaskId watch_ = 0;
  bool installed_ = false;
  struct sigaction previous_[3] = {};
};

// The exit status of a process that a signal ended: 128 + the signal's number.
constexpr int statusForSignal(int signal) { return 128 + signal; }

}  // namespace dvz
