#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"

namespace dvz {

using Task = std::function<void()>;
using TaskId = std::uint64_t;

// The one single-threaded main queue. Tasks run in the order of their due time, ties first in,
// first out. Delayed selectors are tasks keyed by (target, selector) so that they can be cancelled
// the way the platform cancels "previous perform requests". File-descriptor watches are polled
// between tasks; on the real clock the queue blocks in poll() until the next task is due.
class MainQueue {
 public:
  explicit MainQueue(std::unique_ptr<Clock> clock);
  ~MainQueue();
  MainQueue(const MainQueue&) = delete;
  MainQueue& operator=(const MainQueue&) = delete;

  // The queue the application runs on. install() makes a queue current (tests install a fresh one
  // per test); main() aborts when none is installed.
  static MainQueue& main();
  static void install(MainQueue* queue);
  static bool installed();

  TimePoint now() const { return clock_->now(); }
  bool isVirtual() const { return clock_->isVirtual(); }

  // dispatch_async: runs after every task already due.
  TaskId async(Task task);
  // dispatch_after: runs once `delay` has passed.
  TaskId after(Duration delay, Task task);
  bool cancel(TaskId id);

  // performSelector:withObject:afterDelay: and cancelPreviousPerformRequestsWithTarget:...
  TaskId performSelector(const void* target, const std::string& selector, Duration delay, Task task);
  void cancelPreviousPerformRequests(const void* target, const std::string& selector);
  void cancelPreviousPerformRequests(const void* target);
  std::size_t pendingPerformRequests(const void* target, const std::string& selector) const;

  // A repeating timer: first fire after `interval`, then every `interval` until invalidated.
  TaskId scheduleRepeating(Duration interval, Task task);
  void invalidateTimer(TaskId id);

  // poll() events on a descriptor; the handler gets the returned events. Watches live until
  // unwatched; a handler may unwatch itself or others.
  TaskId watchFd(int fd, short events, std::function<void(short revents)> handler);
  void setWatchEvents(TaskId watch, short events);
  void unwatch(TaskId watch);

  // Runs every task that is due now (and tasks they post that are due now), polling descriptors
  // without blocking. Returns how many tasks and handlers ran.
  std::size_t runUntilIdle();

  // Virtual clock: moves time forward by `delta`, running every task due on the way at its own due
  // time. On the real clock it runs the loop for that long.
  void advance(Duration delta);
  // Virtual clock: jumps to the next due task and runs it (with everything due at that time).
  // Returns false when nothing is scheduled.
  bool advanceToNext();

  // Runs the loop until `done()` holds or `realTimeout` of wall time passes, blocking in poll() for
  // descriptor activity. On the virtual clock time does not move unless `letTimeFlow` is set, in
  // which case it jumps to the next task whenever descriptors are quiet.
  bool runUntil(const std::function<bool()>& done, Duration realTimeout, bool letTimeFlow = false);

  // The executable's loop: runs until quit() (real clock: blocks; virtual clock: time jumps ahead
  // whenever nothing is ready).
  void run();
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  std::size_t pendingTasks() const { return tasks_.size(); }
  // Due time of the earliest pending task, if any.
  bool nextDue(TimePoint* when) const;

 private:
  struct Entry {
    TaskId id;
    Task task;
    const void* target = nullptr;
    std::string selector;
    Duration repeat{0};
  };
  struct Watch {
    int fd;
    short events;
    std::shared_ptr<std::function<void(short)>> handler;
  };

  TaskId schedule(TimePoint due, Entry entry);
  bool runOneDue();
  std::size_t pollFds(int timeoutMs);

  std::unique_ptr<Clock> clock_;
  // Keyed by (due time, sequence) so that ties run in posting order.
  std::map<std::pair<TimePoint, TaskId>, Entry> tasks_;
  std::map<TaskId, std::pair<TimePoint, TaskId>> index_;
  std::map<TaskId, Watch> watches_;
  TaskId nextId_ = 1;
  bool quit_ = false;
};

// Shorthands for the application code, which always runs on the installed main queue.
inline TaskId dispatchAsync(Task task) { return MainQueue::main().async(std::move(task)); }
inline TaskId dispatchAfter(Duration delay, Task task) {
  return MainQueue::main().after(delay, std::move(task));
}
// Work handed to a global queue of the platform. There is one thread here, so it runs as a
// separate main-queue task, never inside the call that hands it over.
inline TaskId dispatchGlobalAsync(Task task) { return MainQueue::main().async(std::move(task)); }

}  // namespace dvz
