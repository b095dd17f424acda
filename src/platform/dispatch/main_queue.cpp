#include "platform/dispatch/main_queue.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace dvz {

TimePoint RealClock::now() const {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

namespace {
MainQueue* gInstalled = nullptr;
}

MainQueue::MainQueue(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {}

MainQueue::~MainQueue() {
  if (gInstalled == this) gInstalled = nullptr;
}

MainQueue& MainQueue::main() {
  if (gInstalled == nullptr) {
    std::fputs("MainQueue::main() used before a queue was installed\n", stderr);
    std::abort();
  }
  return *gInstalled;
}

void MainQueue::install(MainQueue* queue) { gInstalled = queue; }
bool MainQueue::installed() { return gInstalled != nullptr; }

TaskId MainQueue::schedule(TimePoint due, Entry entry) {
  const TaskId id = nextId_++;
  entry.id = id;
  const auto key = std::make_pair(due, id);
  index_[id] = key;
  tasks_.emplace(key, std::move(entry));
  return id;
}

TaskId MainQueue::async(Task task) { return after(Duration(0), std::move(task)); }

TaskId MainQueue::after(Duration delay, Task task) {
  if (delay < Duration(0)) delay = Duration(0);
  return schedule(now() + delay, Entry{0, std::move(task), nullptr, {}, Duration(0)});
}

bool MainQueue::cancel(TaskId id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  tasks_.erase(it->second);
  index_.erase(it);
  return true;
}

TaskId MainQueue::performSelector(const void* target, const std::string& selector, Duration delay,
                                  Task task) {
  if (delay < Duration(0)) delay = Duration(0);
  return schedule(now() + delay, Entry{0, std::move(task), target, selector, Duration(0)});
}

void MainQueue::cancelPreviousPerformRequests(const void* target, const std::string& selector) {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->second.target == target && it->second.repeat == Duration(0) &&
        it->second.selector == selector && !selector.empty()) {
      index_.erase(it->second.id);
      it = tasks_.erase(it);
    } else {
      ++it;
    }
  }
}

void MainQueue::cancelPreviousPerformRequests(const void* target) {
  for (auto it = tasks_.begin(); it != tasks_.end();) {
    if (it->second.target == target && target != nullptr && !it->second.selector.empty() &&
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
    return kv.second.target == target && kv.second.selector == selector;
  }));
}

TaskId MainQueue::scheduleRepeating(Duration interval, Task task) {
  if (interval < Duration(1)) interval = Duration(1);
  return schedule(now() + interval, Entry{0, std::move(task), nullptr, {}, interval});
}

void MainQueue::invalidateTimer(TaskId id) { cancel(id); }

TaskId MainQueue::watchFd(int fd, short events, std::function<void(short)> handler) {
  const TaskId id = nextId_++;
  watches_[id] = Watch{fd, events, std::make_shared<std::function<void(short)>>(std::move(handler))};
  return id;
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

bool MainQueue::runOneDue() {
  if (tasks_.empty()) return false;
  auto it = tasks_.begin();
  const TimePoint due = it->first.first;
  if (due > now()) return false;
  Entry entry = std::move(it->second);
  index_.erase(entry.id);
  tasks_.erase(it);
  if (entry.repeat > Duration(0)) {
    // Re-arm under the same id before running, so the task may invalidate itself.
    const auto key = std::make_pair(due + entry.repeat, entry.id);
    index_[entry.id] = key;
    Task copy = entry.task;
    tasks_.emplace(key, std::move(entry));
    copy();
  } else {
    entry.task();
  }
  return true;
}

std::size_t MainQueue::pollFds(int timeoutMs) {
  if (watches_.empty()) return 0;
  std::vector<pollfd> fds;
  std::vector<TaskId> ids;
  fds.reserve(watches_.size());
  for (const auto& [id, w] : watches_) {
    fds.push_back(pollfd{w.fd, w.events, 0});
    ids.push_back(id);
  }
  int n = ::poll(fds.data(), fds.size(), timeoutMs);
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

std::size_t MainQueue::runUntilIdle() {
  std::size_t ran = 0;
  for (;;) {
    std::size_t round = pollFds(0);
    while (runOneDue()) {
      ++round;
      if (quit_) return ran + round;
    }
    ran += round;
    if (round == 0) return ran;
  }
}

void MainQueue::advance(Duration delta) {
  if (!clock_->isVirtual()) {
    const TimePoint end = now() + delta;
    runUntil([&] { return now() >= end; }, delta + milliseconds(1));
    return;
  }
  auto* clock = static_cast<VirtualClock*>(clock_.get());
  const TimePoint end = now() + delta;
  runUntilIdle();
  TimePoint next;
  while (!quit_ && nextDue(&next) && next <= end) {
    clock->setNow(std::max(next, now()));
    runUntilIdle();
  }
  if (!quit_) clock->setNow(std::max(end, now()));
  runUntilIdle();
}

bool MainQueue::advanceToNext() {
  runUntilIdle();
  TimePoint next;
  if (!nextDue(&next)) return false;
  if (clock_->isVirtual()) {
    static_cast<VirtualClock*>(clock_.get())->setNow(std::max(next, now()));
  }
  runUntilIdle();
  return true;
}

bool MainQueue::runUntil(const std::function<bool()>& done, Duration realTimeout, bool letTimeFlow) {
  const auto wallEnd = std::chrono::steady_clock::now() + realTimeout;
  for (;;) {
    runUntilIdle();
    if (done()) return true;
    if (quit_) return done();
    const auto wallNow = std::chrono::steady_clock::now();
    if (wallNow >= wallEnd) return done();
    auto waitMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(wallEnd - wallNow).count() + 1;
    TimePoint next;
    if (nextDue(&next)) {
      if (clock_->isVirtual()) {
        if (letTimeFlow) {
          // Serve descriptors that are ready; when none is, virtual time jumps ahead.
          if (pollFds(0) == 0) static_cast<VirtualClock*>(clock_.get())->setNow(next);
          continue;
        }
      } else {
        auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds>(next - now()).count();
        waitMs = std::clamp<long long>(untilDue + 1, 0, waitMs);
      }
    }
    waitMs = std::min<long long>(waitMs, 50);  // re-check done() regularly
    if (watches_.empty()) {
      if (clock_->isVirtual()) {
        if (!letTimeFlow || !nextDue(&next)) return done();
      } else {
        struct timespec ts{0, static_cast<long>(waitMs) * 1'000'000L};
        nanosleep(&ts, nullptr);
      }
    } else {
      pollFds(static_cast<int>(waitMs));
    }
  }
}

void MainQueue::run() {
  quit_ = false;
  while (!quit_) {
    runUntilIdle();
    if (quit_) break;
    TimePoint next;
    const bool hasNext = nextDue(&next);
    if (clock_->isVirtual()) {
      // Quiet descriptors let time jump to the next task; with nothing scheduled, wait for I/O.
      if (pollFds(hasNext ? 0 : 100) == 0 && hasNext) {
        static_cast<VirtualClock*>(clock_.get())->setNow(std::max(next, now()));
      }
      if (!hasNext && watches_.empty()) break;
      continue;
    }
    int waitMs = 1000;
    if (hasNext) {
      auto untilDue = std::chrono::duration_cast<std::chrono::milliseconds>(next - now()).count();
      waitMs = static_cast<int>(std::clamp<long long>(untilDue, 0, 1000));
      if (next > now() && waitMs == 0) waitMs = 1;
    }
    if (watches_.empty()) {
      if (!hasNext) break;
      struct timespec ts{waitMs / 1000, (waitMs % 1000) * 1'000'000L};
      nanosleep(&ts, nullptr);
    } else {
      pollFds(waitMs);
    }
  }
}

}  // namespace dvz
