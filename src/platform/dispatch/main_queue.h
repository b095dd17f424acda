#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dispatch/clock.h"

namespace dvz {

using Task = std::function<void()>;
using TaskId = std::uint64_t;

// The one single-threaded main queue. Tasks run in the order of their due time, ties first in,
// first out. Delayed selectors are tasks keyed by (target, selector) so that they can be cancelled
// the way the platform cancels "previous perform requests". File-descriptor watches are polled
// between tasks.
//
// Every loop below is the same step over and over: run what is due and what the descriptors have
// ready (then the idle observers), and, once nothing is ready, let the clock pass time: the real
// clock sleeps in poll() until the next task is due or a descriptor wakes it, the virtual clock
// jumps to the next task when the loop lets it. Nothing wakes the queue but those two.
class MainQueue final : private QueueWaiter {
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
  // When the queue was made, on its own clock: the start of the run it serves.
  TimePoint startTime() const { return startTime_; }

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
  // The selectors of every delayed perform request still pending for `target`, in due order.
  std::vector<std::string> pendingSelectors(const void* target) const;

  // A repeating timer: first fire after `interval`, then every `interval` until invalidated.
  TaskId scheduleRepeating(Duration interval, Task task);
  void invalidateTimer(TaskId id);

  // poll() events on a descriptor; the handler gets the returned events. Watches live until
  // unwatched; a handler may unwatch itself or others.
  TaskId watchFd(int fd, short events, std::function<void(short revents)> handler);
  // The same for a descriptor that matters only while something else can happen (a pipe that
  // tells of a signal): on its own it does not keep run() going.
  TaskId watchFdWhileRunning(int fd, short events, std::function<void(short revents)> handler);
  void setWatchEvents(TaskId watch, short events);
  void unwatch(TaskId watch);

  // Runs `observer` each time the queue has run everything that is ready, before it waits or time
  // moves: whoever looks at the screen (the operator's console, a waiting command) looks then.
  // An observer may post tasks; it must not post work every time it runs.
  TaskId whenIdle(Task observer);
  void removeIdleObserver(TaskId id);

  // The world outside the process. A descriptor whose other end is another process (a station)
  // reports it here, so that a virtual clock can give that process its say before time jumps
  // (see WorldPatience): a listener while it waits for a first connection, a connection from its
  // start to its end, with each time its peer spoke.
  enum class PeerLinkKind { Listener, Connection };
  TaskId openPeerLink(PeerLinkKind kind);
  void notePeerSpoke(TaskId link);
  void closePeerLink(TaskId link);

  // Runs every task that is due now (and tasks they post that are due now), polling descriptors
  // without blocking, then the idle observers. Returns how many tasks and handlers ran.
  std::size_t runUntilIdle();

  // Moves time forward by `delta`, running every task due on the way at its own due time: the
  // virtual clock jumps from task to task, the real clock runs the loop for that long.
  void advance(Duration delta);
  // Jumps (or, on the real clock, waits) to the next due task and runs it with everything due at
  // that time. Returns false when nothing is scheduled.
  bool advanceToNext();

  // Runs the loop until `done()` holds or `realTimeout` of wall time passes, waiting in poll() for
  // descriptor activity. On the virtual clock time does not move unless `letTimeFlow` is set, in
  // which case it jumps to the next task whenever the outside world is idle.
  bool runUntil(const std::function<bool()>& done, Duration realTimeout, bool letTimeFlow = false);

  // The executable's loop: runs until quit(), or until nothing can happen any more (nothing
  // scheduled and no descriptor to wait on). The virtual clock jumps ahead whenever nothing is
  // ready and the outside world is idle.
  void run();
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  std::size_t pendingTasks() const { return tasks_.size(); }
  // Due time of the earliest pending task, if any.
  bool nextDue(TimePoint* when) const;

 private:
  // Kept small: a long list schedules a step per row at once.
  struct Entry {
    TaskId id;
    Task task;
    const void* target = nullptr;
    std::unique_ptr<const std::string> selector;  // none for a plain task
    Duration repeat{0};
    const std::string& selectorName() const;
  };
  struct Watch {
    int fd;
    short events;
    std::shared_ptr<std::function<void(short)>> handler;
    bool keepsRunning = true;
  };

  struct PeerLink {
    PeerLinkKind kind;
    WallTime opened;
    std::optional<WallTime> lastSpoke;
  };
  // How far one step may go: time up to `until`, real time up to `wallDeadline`.
  struct Bounds {
    TimePoint until = TimePoint::max();
    std::optional<WallTime> wallDeadline;
    TimeFlow flow = TimeFlow::Stands;
  };
  enum class Turn { Waited, Stopped, Reached, Stuck };

  TaskId schedule(TimePoint due, Entry entry);
  TaskId addWatch(int fd, short events, std::function<void(short)> handler, bool keepsRunning);
  bool runOneDue();
  bool dueNow() const;
  std::size_t pollFds(std::optional<WallClock::duration> timeout);
  void notifyIdle();
  // The one step of every loop: runs what is ready; then, unless the queue is quitting or
  // `stop()` holds, lets the clock pass time within `bounds`.
  Turn step(const Bounds& bounds, const std::function<bool()>& stop = {});
  void advanceTo(TimePoint end);

  // QueueWaiter: what the clock may use while it lets time pass.
  void waitForEvents(std::optional<WallClock::duration> timeout) override;
  // Whether a watch that keeps run() going is set.
  bool watchesDescriptors() const override;
  std::optional<WallTime> worldBusyUntil(const WorldPatience& patience) const override;

  std::unique_ptr<Clock> clock_;
  const TimePoint startTime_ = clock_->now();
  // Keyed by (due time, sequence) so that ties run in posting order.
  std::map<std::pair<TimePoint, TaskId>, Entry> tasks_;
  std::unordered_map<TaskId, TimePoint> index_;  // each pending task's due time
  std::map<TaskId, Watch> watches_;
  std::map<TaskId, std::shared_ptr<Task>> idleObservers_;
  std::map<TaskId, PeerLink> peerLinks_;
  const WallTime started_ = WallClock::now();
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
