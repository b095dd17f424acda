#pragma once

#include <any>
#include <functional>

#include "platform/dispatch/main_queue.h"

namespace dvz {

// NSTimer: a plain object until scheduled; a scheduled timer repeats on the main queue until
// invalidated.
class NSTimer {
 public:
  NSTimer() = default;
  ~NSTimer() { invalidate(); }
  NSTimer(const NSTimer&) = delete;
  NSTimer& operator=(const NSTimer&) = delete;

  void schedule(Duration interval, std::function<void()> fire) {
    invalidate();
    id_ = MainQueue::main().scheduleRepeating(interval, std::move(fire));
  }
  void invalidate() {
    if (id_ != 0 && MainQueue::installed()) MainQueue::main().invalidateTimer(id_);
    id_ = 0;
  }
  bool isValid() const { return id_ != 0; }

  // What the timer carries for its action to read.
  std::any userInfo;

 private:
  TaskId id_ = 0;
};

}  // namespace dvz
