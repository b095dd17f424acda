/*
 * Carries a stop signal out of its handler as one byte through a non-blocking pipe, which the main
 * queue watches and readSignal() empties into the callback. The writing end is a single global, so
 * only one object can work at a time. Set-up and tear-down run in opposite orders around the
 * handlers.
 */
#include "sim/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>

namespace dvz {
namespace {

// The pipe's writing end, for the handler; -1 while no StopSignals lives.
volatile sig_atomic_t gSignalPipe = -1;

extern "C" void noteStopSignal(int signal) {
  // The interrupted code may be about to read errno, which write() can change.
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a signal that the queue has not read yet.
  if (gSignalPipe >= 0 && ::write(gSignalPipe, &number, 1) < 0) {
  }
  errno = saved;
}

}  // namespace

StopSignals::StopSignals(std::function<void(int signal)> onSignal)
    : onSignal_(std::move(onSignal)) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  read_ = fds[0];
  write_ = fds[1];
  // Set before the handlers go in, so the first signal already finds the pipe.
  gSignalPipe = write_;
  watch_ = MainQueue::main().watchFdWhileRunning(read_, POLLIN, [this](short) { readSignal(); });
  struct sigaction action {};
  action.sa_handler = noteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &action, &previous_[i]);
  }
  installed_ = true;
}

StopSignals::~StopSignals() {
  // Handlers go first, so that none writes to a closed descriptor.
  restore();
  if (watch_ != 0 && MainQueue::installed()) MainQueue::main().unwatch(watch_);
  gSignalPipe = -1;
  if (read_ >= 0) ::close(read_);
  if (write_ >= 0) ::close(write_);
}

void StopSignals::restore() {
  if (!installed_) return;
  installed_ = false;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

void StopSignals::readSignal() {
  unsigned char number = 0;
  if (::read(read_, &number, 1) != 1) return;
  if (onSignal_) onSignal_(number);
}

}  // namespace dvz
