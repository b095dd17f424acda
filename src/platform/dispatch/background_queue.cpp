/*
 * Runs work items one at a time on a single worker thread, created by the first item. The deque,
 * the running item, the counts and the stop flag share one mutex, and waiters are woken after
 * changes to them. The worker holds that mutex except while it waits or an item performs, so other
 * threads can add, cancel and ask meanwhile. Shutting down cancels, joins and resets, after which
 * the queue can start again.
 */
#include "platform/dispatch/background_queue.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace dvz {

BackgroundQueue& BackgroundQueue::global() {
  // Destroyed at the process's end, after main returns or exit(): the worker is stopped and
  // joined then, whatever it was running.
  static BackgroundQueue queue;
  return queue;
}

BackgroundQueue::~BackgroundQueue() { shutDown(); }

void BackgroundQueue::async(DispatchWorkItemPtr item) {
  if (!item) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(item));
  // Before the first item and after shutDown() no thread is held, so both cases start one.
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  changed_.notify_all();
}

bool BackgroundQueue::busy() const {
  std::lock_guard lock(mutex_);
  return running_ != nullptr || !pending_.empty();
}

bool BackgroundQueue::hasWorker() const {
  std::lock_guard lock(mutex_);
  return worker_.joinable();
}

std::uint64_t BackgroundQueue::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::uint64_t BackgroundQueue::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool BackgroundQueue::waitUntilStarted(std::uint64_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] {
    // Also ends when the queue runs dry: waiting for 2 items when one ran and the other was
    // dropped returns false at once, not at the limit.
    return started_ >= count || (running_ == nullptr && pending_.empty());
  }) && started_ >= count;
}

bool BackgroundQueue::waitUntilIdle(std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return running_ == nullptr && pending_.empty(); });
}

void BackgroundQueue::shutDown() {
  std::thread worker;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const auto& item : pending_) item->cancel();
    if (running_) running_->cancel();
    // Moved out so that the join can happen without the mutex, which the worker needs in order to
    // finish.
    worker = std::move(worker_);
    changed_.notify_all();
  }
  if (worker.joinable()) worker.join();
  std::lock_guard lock(mutex_);
  pending_.clear();
  started_ = 0;
  finished_ = 0;
  // Lowered only after the join; a later worker would otherwise stop at once.
  stopping_ = false;
}

void BackgroundQueue::lowerPriorityOfThisThread() {
  // The idle class where the system allows it, else the weakest nice value: the load takes what
  // the rest of the device leaves over.
  sched_param none{};
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &none) == 0) return;
  // On Linux the nice value belongs to a thread, so the thread id leaves the main thread's
  // priority alone.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

void BackgroundQueue::work() {
  lowerPriorityOfThisThread();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (stopping_) break;
    DispatchWorkItemPtr item = std::move(pending_.front());
    pending_.pop_front();
    // A dropped item enters neither count, yet it may leave the queue idle, so waiters are woken.
    if (item->isCancelled()) {
      changed_.notify_all();
      continue;
    }
    // Shared with the queue so that shutDown() can cancel the item while it performs.
    running_ = item;
    ++started_;
    changed_.notify_all();
    lock.unlock();
    item->perform();
    item.reset();
    lock.lock();
    // Cleared in the same locked section as the count, so no one sees the queue idle with the item
    // not yet counted as finished.
    running_.reset();
    ++finished_;
    changed_.notify_all();
  }
}

}  // namespace dvz
