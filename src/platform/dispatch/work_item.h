#pragma once

#include <atomic>
#include <memory>

#include "platform/dispatch/main_queue.h"

namespace dvz {

// DispatchWorkItem: a block that can be cancelled. Cancelling one that has not started keeps it
// from running; one that is running goes on until its block looks at isCancelled() and stops.
// The flag is atomic, so a block on the background queue may read it while the main queue
// cancels.
class DispatchWorkItem {
 public:
  explicit DispatchWorkItem(Task block) : block_(std::move(block)) {}
  DispatchWorkItem(const DispatchWorkItem&) = delete;
  DispatchWorkItem& operator=(const DispatchWorkItem&) = delete;

  // Runs the block now, on the calling thread, unless the item has been cancelled.
  void perform();
  void cancel() { cancelled_.store(true, std::memory_order_release); }
  bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

 private:
  Task block_;
  std::atomic<bool> cancelled_{false};
};

using DispatchWorkItemPtr = std::shared_ptr<DispatchWorkItem>;

// dispatch_after with a work item on the main queue: it runs once `delay` has passed, unless it
// has been cancelled by then.
TaskId dispatchAfter(Duration delay, const DispatchWorkItemPtr& item);

}  // namespace dvz
