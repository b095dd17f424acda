/*
 * Runs timed tasks, descriptor handlers and idle observers on one thread, and lets a real or a
 * virtual clock decide how time passes between them. Tasks sit in a map ordered by due time and
 * id, with a second map from id to due time that must change along with it. The public loops
 * repeat step(), which drains ready work through runUntilIdle() and then hands the next due time
 * to the clock. The clock calls back into the queue to wait on descriptors or to learn whether an
 * outside peer may still speak. A queue must be installed before main() is called.
 */
#include "platform/dispatch/main_queue.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace dvz {

namespace {

// A poll() timeout in milliseconds, rounded up so that a wait never ends before its time.
int pollTimeoutMs(std::optional<WallClock::duration> timeout) {
  // poll() takes a negative timeout as no limit. Rounding up turns 1.2 ms into 2; rounded down, a
  // wait of 0.4 ms would become 0 and the loop would spin until the task was due.
  if (!timeout) return -1;
  if (*timeout <= WallClock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(*timeout).count();
  return static_cast<int>(std::min<long long>(ms, std::numeric_limits<int>::max()));
}

std::optional<WallClock::duration> until(std::optional<WallTime> deadline) {
  if (!deadline) return std::nullopt;
  // A deadline already past gives zero, not a negative wait; no deadline stays none, which means
  // wait without limit.
  return std::max(*deadline - WallClock::now(), WallClock::duration::zero());
}

}  // namespace

TimePoint RealClock::now() const {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

bool RealClock::letTimePass(TimePoint target, std::optional<WallTime> wallDeadline, TimeFlow,
                            QueueWaiter& waiter) {
  std::optional<WallClock::duration> timeout = until(wallDeadline);
  if (target != TimePoint::max()) {
    const auto untilDue = std::max(target - now(), Duration::zero());
    // The nearer bound wins: with the deadline 50 ms away and a task due in 20 ms, the wait is at
    // most 20 ms.
    timeout = timeout ? std::min<WallClock::duration>(*timeout, untilDue) : untilDue;
  }
  // With no bound and no descriptor that keeps the loop going, the wait could last forever, so the
  // loop is told to end.
  if (!timeout && !waiter.watchesDescriptors()) return false;
  waiter.waitForEvents(timeout);
  return true;
}

bool VirtualClock::letTimePass(TimePoint target, std::optional<WallTime> wallDeadline,
                               TimeFlow flow, QueueWaiter& waiter) {
  if (flow == TimeFlow::WhenWorldIdle) {
    if (const auto busy = waiter.worldBusyUntil(patience_)) {
      // Someone outside may still speak: give them until then (or the deadline).
      const auto forWorld = until(busy);
      const auto forLoop = until(wallDeadline);
      // Only real time passes here and now_ stays put. Returning true sends the loop round again,
      // so whatever the peer sent is handled before time may jump.
      waiter.waitForEvents(forLoop ? std::min(*forWorld, *forLoop) : *forWorld);
      return true;
    }
  }
  if (flow != TimeFlow::Stands && target != TimePoint::max()) {
    // The jump lands exactly on the target, and max keeps virtual time from ever running
    // backwards.
    now_ = std::max(now_, target);
    return true;
  }
  // Time stands, or nothing is scheduled: only the outside world can change anything.
  if (!waiter.watchesDescriptors()) return false;
  waiter.waitForEvents(until(wallDeadline));
  return true;
}

namespace {
MainQueue* gInstalled = nullptr;
}

// The clock must not be null: startTime_ reads it during construction, which also requires clock_
// to be declared before it.
MainQueue::MainQueue(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}

MainQueue::~MainQueue() {
  // Pending tasks may own objects whose destructors still use the queue (a sensor that cancels
  // its updates, a step that cancels its sibling): they are destroyed first, while this queue is
  // still the installed one. What they schedule on the way is destroyed in the next round.
  for (int round = 0; round < 16 && !(tasks_.empty() && watches_.empty()); ++round) {
    // Moving the maps into locals leaves the members empty while the tasks are destroyed, so a
    // destructor that calls cancel() or async() works on a valid map and not on the one being torn
    // down.
    auto tasks = std::move(tasks_);
    auto watches = std::move(watches_);
    tasks_.clear();
    index_.clear();
    watches_.clear();
  }
  if (gInstalled == this) gInstalled = nullptr;
}

MainQueue& MainQueue::main() {
  if (gInstalled == nullptr) {
    std::fputs("MainQueue::main() used before a queue was installed\n", stderr);
    std::abort();
  }
  return *gInstalled;
}

// The queue is not owned: the caller keeps it alive while it is installed, and its destructor
// clears the pointer if it is still the current one.
void MainQueue::install(MainQueue* queue) { gInstalled = queue; }
bool MainQueue::installed() { return gInstalled != nullptr; }

TaskId MainQueue::schedule(TimePoint due, Entry entry) {
  // One counter numbers tasks, watches, observers and peer links, so an id never stands for two of
  // them. As ids only grow, they also put tasks with equal due times in posting order.
  const TaskId id = nextId_++;
  entry.id = id;
  index_[id] = due;
  tasks_.emplace(std::make_pair(due, id), std::move(entry));
  return id;
}

TaskId MainQueue::async(Task task) { return after(Duration(0), std::move(task)); }

TaskId MainQueue::after(Duration delay, Task task) {
  // A negative delay would sort the task ahead of those already due, so it counts as zero.
  if (delay < Duration(0)) delay = Duration(0);
  return schedule(now() + delay, Entry{0, std::move(task), nullptr, nullptr, Duration(0)});
}

const std::string& MainQueue::Entry::selectorName() const {
  static const std::string none;
  return selector ? *selector : none;
}

bool MainQueue::cancel(TaskId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  // The map key is rebuilt from the due time kept in index_, which avoids a scan. A one-shot task
  // that has begun is in neither map, so cancelling it returns false.
  tasks_.erase(std::make_pair(it->second, id));
  index_.erase(it);
  return true;
}

TaskId MainQueue::performSelector(const void* target, const std::string& selector, Duration delay,
                                  Task task) {
  // An equal request already pending is not replaced; both will run. The target serves only as an
  // identity to compare and is never dereferenced here.
  if (delay < Duration(0)) delay = Duration(0);
  return schedule(now() + delay, Entry{0, std::move(task), target,
                                       std::make_unique<const std::string>(selector), Duration(0)});
}

void MainQueue::cancelPreviousPerformRequests(const void* target, const std::string& selector) {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->second.target == target && it->second.repeat == Duration(0) &&
        it->second.selectorName() == selector && !selector.empty()) {
      index_.erase(it->second.id);
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

void MainQueue::cancelPreviousPerformRequests(const void* target) {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    // Plain tasks carry a null target and no selector; these checks keep a call with a null target
    // from sweeping them away.
    if (it->second.target == target && target != nullptr && !it->second.selectorName().empty() &&
        it->second.repeat == Duration(0)) {
      index_.erase(it->second.id);
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

std::size_t MainQueue::pendingPerformRequests(const void* target,
                                              const std::string& selector) const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& kv) {
    return kv.second.target == target && kv.second.selectorName() == selector;
  }));
}

std::vector<std::string> MainQueue::pendingSelectors(const void* target) const {
  std::vector<std::string> selectors;
  for (const auto& [key, entry] : tasks_) {
    if (entry.target == target && !entry.selectorName().empty()) {
      selectors.push_back(entry.selectorName());
    }
  }
  return selectors;
}

TaskId MainQueue::scheduleRepeating(Duration interval, Task task) {
  // A repeat of zero marks a one-shot task in runOneDue(), so a timer needs at least one
  // microsecond.
  if (interval < Duration(1)) interval = Duration(1);
  return schedule(now() + interval, Entry{0, std::move(task), nullptr, nullptr, interval});
}

void MainQueue::invalidateTimer(TaskId id) { cancel(id); }

TaskId MainQueue::addWatch(int fd, short events, std::function<void(short)> handler,
                           bool keepsRunning) {
  const TaskId id = nextId_++;
  watches_[id] = Watch{fd, events, std::make_shared<std::function<void(short)>>(std::move(handler)),
                       keepsRunning};
  return id;
}

TaskId MainQueue::watchFd(int fd, short events, std::function<void(short)> handler) {
  return addWatch(fd, events, std::move(handler), true);
}

TaskId MainQueue::watchFdWhileRunning(int fd, short events, std::function<void(short)> handler) {
  return addWatch(fd, events, std::move(handler), false);
}

bool MainQueue::watchesDescriptors() const {
  // Watches set with watchFdWhileRunning() are still polled but do not count here, so they alone
  // cannot keep a loop waiting.
  return std::any_of(watches_.begin(), watches_.end(),
                     [](const auto& watch) { return watch.second.keepsRunning; });
}

void MainQueue::setWatchEvents(TaskId watch, short events) {
  auto it = watches_.find(watch);
  if (it != watches_.end()) it->second.events = events;
}

void MainQueue::unwatch(TaskId watch) { watches_.erase(watch); }

bool MainQueue::nextDue(TimePoint* when) const {
  if (tasks_.empty()) return false;
  *when = tasks_.begin()->first.first;
  return true;
}

bool MainQueue::dueNow() const { return !tasks_.empty() && tasks_.begin()->first.first <= now(); }

bool MainQueue::runOneDue() {
  if (!dueNow()) return false;
  auto it = tasks_.begin();
  const TimePoint due = it->first.first;
  // The entry leaves both maps before its task runs, so the task may freely schedule or cancel
  // others.
  Entry entry = std::move(it->second);
  index_.erase(entry.id);
  tasks_.erase(it);
  if (entry.repeat > Duration(0)) {
    // Re-arm under the same id before running, so the task may invalidate itself.
    const auto key = std::make_pair(due + entry.repeat, entry.id);
    index_[entry.id] = key.first;
    // The copy keeps the running closure alive if the task invalidates its own timer, which
    // destroys the entry in the map.
    Task copy = entry.task;
    tasks_.emplace(key, std::move(entry));
    copy();
  } else {
    entry.task();
  }
  return true;
}

std::size_t MainQueue::pollFds(std::optional<WallClock::duration> timeout) {
  if (watches_.empty()) {
    if (timeout && *timeout > WallClock::duration::zero()) {
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(*timeout).count();
      // A wait of 1.5 s splits into 1 s and 500,000,000 ns. A signal may end the sleep early; the
      // loop then simply asks the clock again.
      struct timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
      nanosleep(&ts, nullptr);
    }
    return 0;
  }
  std::vector<pollfd> fds;
  std::vector<TaskId> ids;
  fds.reserve(watches_.size());
  // The descriptors are a snapshot with ids[i] belonging to fds[i]; a watch added by a handler is
  // first polled in the next call.
  for (const auto& [id, w] : watches_) {
    fds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(id);
  }
  int n = ::poll(fds.data(), fds.size(), pollTimeoutMs(timeout));
  // A timeout and a failed or interrupted poll() look the same to the caller: no handler ran.
  if (n <= 0) return 0;
  std::size_t ran = 0;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    auto it = watches_.find(ids[i]);
    // A handler that ran earlier in this round may have removed this watch.
    if (it == watches_.end() || it->second.fd != fds[i].fd) continue;
    auto handler = it->second.handler;  // keep it alive while it runs
    (*handler)(fds[i].revents);
    ++ran;
  }
  return ran;
}

TaskId MainQueue::whenIdle(Task observer) {
  const TaskId id = nextId_++;
  idleObservers_[id] = std::make_shared<Task>(std::move(observer));
  return id;
}

void MainQueue::removeIdleObserver(TaskId id) { idleObservers_.erase(id); }

void MainQueue::notifyIdle() {
  if (idleObservers_.empty()) return;
  // Working on a copy lets observers add or remove observers, themselves included; the shared
  // pointer keeps a removed one alive until it returns. One added now waits for the next idle
  // moment.
  std::vector<std::pair<TaskId, std::shared_ptr<Task>>> observers(idleObservers_.begin(),
                                                                  idleObservers_.end());
  for (auto& [id, observer] : observers) {
    // One that an earlier observer removed does not run.
    if (idleObservers_.count(id) != 0) (*observer)();
  }
}

TaskId MainQueue::openPeerLink(PeerLinkKind kind) {
  const TaskId id = nextId_++;
  peerLinks_[id] = PeerLink{kind, WallClock::now(), std::nullopt};
  return id;
}

void MainQueue::notePeerSpoke(TaskId link) {
  if (auto it = peerLinks_.find(link); it != peerLinks_.end()) it->second.lastSpoke = WallClock::now();
}

void MainQueue::closePeerLink(TaskId link) { peerLinks_.erase(link); }

std::optional<WallTime> MainQueue::worldBusyUntil(const WorldPatience& patience) const {
  std::optional<WallTime> busy;
  auto upTo = [&busy](WallTime t) { busy = busy ? std::max(*busy, t) : t; };
  bool connected = false;
  for (const auto& [id, link] : peerLinks_) {
    if (link.kind != PeerLinkKind::Connection) continue;
    connected = true;
    // The latest limit among the connections counts. With firstWord 500 ms and quiet 100 ms, a
    // connection opened at 0 is waited for until 500; once its peer speaks at 200, until 300.
    upTo(link.lastSpoke ? *link.lastSpoke + patience.quiet : link.opened + patience.firstWord);
  }
  // Listeners matter only while no connection is open, and their wait runs from the queue's
  // creation, not from when they opened.
  if (!connected) {
    for (const auto& [id, link] : peerLinks_) {
      if (link.kind == PeerLinkKind::Listener) upTo(started_ + patience.firstConnection);
    }
  }
  if (busy && *busy <= WallClock::now()) return std::nullopt;
  return busy;
}

void MainQueue::waitForEvents(std::optional<WallClock::duration> timeout) { pollFds(timeout); }

std::size_t MainQueue::runUntilIdle() {
  std::size_t ran = 0;
  for (;;) {
    std::size_t round = pollFds(WallClock::duration::zero());
    while (runOneDue()) {
      ++round;
      // Quitting takes effect between tasks: the rest stay pending and the idle observers are not
      // called.
      if (quit_) return ran + round;
    }
    ran += round;
    // What just ran may have made a descriptor ready, so poll again before calling the queue idle.
    if (round > 0) continue;
    // Nothing is ready: those who look at the result look now; what they post runs before the
    // queue waits.
    notifyIdle();
    if (quit_ || !dueNow()) return ran;
  }
}

MainQueue::Turn MainQueue::step(const Bounds& bounds, const std::function<bool()>& stop) {
  runUntilIdle();
  // The condition is tested only after all ready work has run, so it sees the results of that
  // work.
  if (quit_ || (stop && stop())) return Turn::Stopped;
  TimePoint next = TimePoint::max();
  // With no task pending, next keeps its maximum and the bound alone sets the target.
  nextDue(&next);
  const TimePoint target = std::min(next, bounds.until);
  if (target <= now()) return Turn::Reached;
  if (bounds.wallDeadline && WallClock::now() >= *bounds.wallDeadline) return Turn::Reached;
  return clock_->letTimePass(target, bounds.wallDeadline, bounds.flow, *this) ? Turn::Waited
                                                                               : Turn::Stuck;
}

void MainQueue::advanceTo(TimePoint end) {
  // On a virtual clock at 0 with tasks at 10 and 30, advancing to 20 jumps to 10, runs that task,
  // jumps to 20 and stops there with the other still pending.
  while (step(Bounds{end, std::nullopt, TimeFlow::Jumps}) == Turn::Waited) {
  }
}

void MainQueue::advance(Duration delta) { advanceTo(now() + delta); }

bool MainQueue::advanceToNext() {
  // Ready work runs first, so that the jump goes to a later task and not to one already due.
  runUntilIdle();
  TimePoint next;
  if (!nextDue(&next)) return false;
  advanceTo(next);
  return true;
}

bool MainQueue::runUntil(const std::function<bool()>& done, Duration realTimeout, bool letTimeFlow) {
  const Bounds bounds{TimePoint::max(), WallClock::now() + realTimeout,
                      letTimeFlow ? TimeFlow::WhenWorldIdle : TimeFlow::Stands};
  while (step(bounds, done) == Turn::Waited) {
  }
  // Asked once more because the loop may have ended on the deadline or for lack of anything to
  // wait for; done() must therefore bear repeated calls.
  return done();
}

void MainQueue::run() {
  // A quit() made before run() is forgotten. The flag stays set after the loop ends, so until the
  // next run() the other loops stop at their first step.
  quit_ = false;
  while (step(Bounds{TimePoint::max(), std::nullopt, TimeFlow::WhenWorldIdle}) == Turn::Waited) {
  }
}

}  // namespace dvz
