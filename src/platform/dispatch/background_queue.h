#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/dispatch/work_item.h"

namespace dvz {

// The platform's global queue of background quality of service: one worker thread at the lowest
// scheduling priority that runs the work items handed to it, one after another. It is the only
// thread besides the main one. The main queue hands it items and cancels them; a block running
// here must touch nothing but atomics and what it owns, and it stops when its item is cancelled.
//
// The worker starts with the first item and ends at shutDown() (the process's end, a test's
// reset), which cancels what it holds, waits for the running block to stop and joins the thread.
class BackgroundQueue {
 public:
  static BackgroundQueue& global();

  BackgroundQueue() = default;
  ~BackgroundQueue();
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  // dispatch_async on the queue: the worker runs the item after those handed over before it. An
  // item cancelled before the worker takes it up never runs.
  void async(DispatchWorkItemPtr item);

  // An item has been handed over and has not finished (nor been dropped as cancelled).
  bool busy() const;
  // The worker thread is up: from the first item until shutDown(), idle or not.
  bool hasWorker() const;
  // Items whose block the worker has begun, and of those, the ones that have returned.
  std::uint64_t started() const;
  std::uint64_t finished() const;

  // Block the calling thread until `count` items have begun, or until every item handed over has
  // finished or been dropped; false when `limit` of real time passes first. For callers that must
  // know where the worker is (tests, benchmarks); never called on the application's main queue.
  bool waitUntilStarted(std::uint64_t count, std::chrono::milliseconds limit) const;
  bool waitUntilIdle(std::chrono::milliseconds limit) const;

  // Cancels every item held, waits for the running block to return and joins the worker; the
  // counts start again from 0, and a later async starts a new worker.
  void shutDown();

 private:
  void work();
  static void lowerPriorityOfThisThread();

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::deque<DispatchWorkItemPtr> pending_;
  DispatchWorkItemPtr running_;
  std::uint64_t started_ = 0;
  std::uint64_t finished_ = 0;
  bool stopping_ = false;
  std::thread worker_;
};

// dispatch_async on the global queue of background quality of service.
inline void dispatchBackgroundAsync(DispatchWorkItemPtr item) {
  BackgroundQueue::global().async(std::move(item));
}

}  // namespace dvz
