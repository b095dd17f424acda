/*
 * Checks the order, cancelling, waiting and teardown of the main queue, mostly on a virtual clock
 * so that long delays cost no real time. The fixture installs its queue for the whole process and
 * gathers what ran, often with the virtual millisecond, in a log that the tests compare as a
 * whole. Tasks run only while a test drives the queue, so posting and cancelling beforehand happen
 * at one standing moment. Later tests build queues of their own, because they need patience for a
 * real peer, a real clock, or a queue that ends inside the test.
 */
#include "platform/dispatch/main_queue.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

namespace dvz {
namespace {

class MainQueueTest : public ::testing::Test {
 protected:
  MainQueueTest() : queue_(std::make_unique<VirtualClock>()) { MainQueue::install(&queue_); }
  // The body runs before the members are destroyed, so the queue is taken out of its global place
  // while it still exists.
  ~MainQueueTest() override { MainQueue::install(nullptr); }

  std::int64_t elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now() - start_).count();
  }

  MainQueue queue_;
  // Must stay below queue_: members are initialized in declaration order, and this one reads the
  // queue's clock.
  TimePoint start_ = queue_.now();
  std::vector<std::string> log_;
};

TEST_F(MainQueueTest, DelayedTasksRunAtTheirDueTimeAndTiesInPostingOrder) {
  queue_.after(milliseconds(100), [&] { log_.push_back("b@" + std::to_string(elapsedMs())); });
  queue_.after(milliseconds(40), [&] { log_.push_back("a@" + std::to_string(elapsedMs())); });
  queue_.after(milliseconds(100), [&] { log_.push_back("c@" + std::to_string(elapsedMs())); });
  queue_.async([&] { log_.push_back("now@" + std::to_string(elapsedMs())); });

  // Stops one millisecond short of b and c. The log shows that during a task the clock reads that
  // task's due time, 0 and 40 here, and not the 99 the advance is heading for.
  queue_.advance(milliseconds(99));
  EXPECT_EQ(log_, (std::vector<std::string>{"now@0", "a@40"}));
  queue_.advance(milliseconds(1));
  EXPECT_EQ(log_, (std::vector<std::string>{"now@0", "a@40", "b@100", "c@100"}));
  EXPECT_EQ(elapsedMs(), 100);
}

TEST_F(MainQueueTest, TaskPostedByATaskRunsAfterItAndAfterWhatWasAlreadyDue) {
  queue_.async([&] {
    log_.push_back("first");
    // Posted while "second" is already waiting, so it goes behind it. A queue that ran nested
    // posts at once would log first, posted, second.
    queue_.async([&] { log_.push_back("posted"); });
  });
  queue_.async([&] { log_.push_back("second"); });
  queue_.runUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"first", "second", "posted"}));
}

TEST_F(MainQueueTest, DelayedSelectorsCancelByTargetAndSelectorOrByTarget) {
  // The two ints serve as targets by their addresses only; their values play no part.
  int a = 0, b = 0;
  queue_.performSelector(&a, "updateProgress", milliseconds(40), [&] { log_.push_back("a.update"); });
  queue_.performSelector(&a, "other", milliseconds(40), [&] { log_.push_back("a.other"); });
  queue_.performSelector(&b, "updateProgress", milliseconds(40), [&] { log_.push_back("b.update"); });
  queue_.after(milliseconds(40), [&] { log_.push_back("plain"); });
  EXPECT_EQ(queue_.pendingPerformRequests(&a, "updateProgress"), 1u);

  // A request is matched by target and name together: a's "other", b's "updateProgress" and the
  // plain task are all due at the same 40 ms and must survive.
  queue_.cancelPreviousPerformRequests(&a, "updateProgress");
  queue_.advance(milliseconds(40));
  EXPECT_EQ(log_, (std::vector<std::string>{"a.other", "b.update", "plain"}));

  log_.clear();
  queue_.performSelector(&a, "x", milliseconds(10), [&] { log_.push_back("a.x"); });
  queue_.performSelector(&a, "y", milliseconds(10), [&] { log_.push_back("a.y"); });
  queue_.performSelector(&b, "x", milliseconds(10), [&] { log_.push_back("b.x"); });
  // Without a name, everything pending for that target goes, here both a.x and a.y.
  queue_.cancelPreviousPerformRequests(&a);
  queue_.advance(milliseconds(10));
  EXPECT_EQ(log_, (std::vector<std::string>{"b.x"}));
}

TEST_F(MainQueueTest, RepeatingTimerFiresEveryIntervalUntilItInvalidatesItself) {
  int fires = 0;
  // Declared ahead of the call because the callback captures it by reference. The id is assigned
  // when scheduleRepeating returns, before advance lets the timer fire for the first time.
  TaskId timer = 0;
  timer = queue_.scheduleRepeating(milliseconds(10), [&] {
    log_.push_back(std::to_string(elapsedMs()));
    if (++fires == 3) queue_.invalidateTimer(timer);
  });
  // Leaves room for ten fires; the timer ends itself inside its third, at 30 ms, and must not be
  // scheduled again afterwards, which the count of pending tasks confirms.
  queue_.advance(milliseconds(100));
  EXPECT_EQ(log_, (std::vector<std::string>{"10", "20", "30"}));
  EXPECT_EQ(queue_.pendingTasks(), 0u);
}

TEST_F(MainQueueTest, CancelledTaskNeverRuns) {
  TaskId id = queue_.after(milliseconds(5), [&] { log_.push_back("ran"); });
  EXPECT_TRUE(queue_.cancel(id));
  // The id is no longer pending, so a second cancel reports that there was nothing to drop.
  EXPECT_FALSE(queue_.cancel(id));
  queue_.advance(milliseconds(10));
  EXPECT_TRUE(log_.empty());
}

TEST_F(MainQueueTest, AdvanceToNextJumpsToTheEarliestTask) {
  // A fractional delay has to keep its milliseconds: elapsedMs() cuts off fractions, so a due time
  // even slightly short of 4.06 s would read 4059.
  queue_.after(seconds(4.06), [&] { log_.push_back(std::to_string(elapsedMs())); });
  EXPECT_TRUE(queue_.advanceToNext());
  EXPECT_EQ(log_, (std::vector<std::string>{"4060"}));
  EXPECT_FALSE(queue_.advanceToNext());
}

TEST_F(MainQueueTest, FileDescriptorWatchRunsWhenReadableAndStopsWhenUnwatched) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  TaskId watch = 0;
  watch = queue_.watchFd(fds[0], POLLIN, [&](short revents) {
    char c;
    ASSERT_TRUE(revents & POLLIN);
    // Takes one byte per call. After "ab" is written the 'b' is still in the pipe, so the
    // descriptor stays readable and the watch has to run a second time.
    ASSERT_EQ(::read(fds[0], &c, 1), 1);
    log_.push_back(std::string(1, c));
    if (c == 'b') queue_.unwatch(watch);
  });
  queue_.runUntilIdle();
  EXPECT_TRUE(log_.empty());
  ASSERT_EQ(::write(fds[1], "ab", 2), 2);
  EXPECT_TRUE(queue_.runUntil([&] { return log_.size() == 2; }, milliseconds(1000)));
  // Nobody reads this byte: the watch dropped itself from inside its own callback on 'b', so the
  // log stays at two entries.
  ASSERT_EQ(::write(fds[1], "c", 1), 1);
  queue_.runUntilIdle();
  EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
  ::close(fds[0]);
  ::close(fds[1]);
}

// A station in another process lives in real time. With patience for it, virtual time stands while
// a new connection's peer has not spoken, so that its answer to the device's greeting comes in
// before the next due task; once it has spoken, time goes on.
TEST(MainQueueWorld, VirtualTimeStandsUntilANewPeerHasSpoken) {
  MainQueue queue(std::make_unique<VirtualClock>(
      WorldPatience{Duration(0), seconds(30), milliseconds(1)}));
  MainQueue::install(&queue);
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // The peer answers the greeting as soon as it has read it.
  std::thread peer([&] {
    char c;
    if (::read(fds[1], &c, 1) == 1) {
      EXPECT_EQ(::write(fds[1], "L", 1), 1);
    }
  });
  // From here the queue counts a connection whose peer has not spoken. The link id is what
  // notePeerSpoke() needs later to let time go on.
  const TaskId link = queue.openPeerLink(MainQueue::PeerLinkKind::Connection);
  std::string heard;
  TimePoint heardAt{};
  queue.watchFd(fds[0], POLLIN, [&](short) {
    char c;
    if (::read(fds[0], &c, 1) != 1) return;
    heard += c;
    heardAt = queue.now();
    queue.notePeerSpoke(link);
  });
  const TimePoint start = queue.now();
  queue.async([&] { EXPECT_EQ(::write(fds[0], "G", 1), 1); });
  bool windowClosed = false;
  // The next due task, and so the place virtual time would jump to. Without the hold it could run
  // before the peer's thread had answered.
  queue.after(milliseconds(4000), [&] { windowClosed = true; });

  EXPECT_TRUE(queue.runUntil([&] { return windowClosed; }, seconds(20), true));
  EXPECT_EQ(heard, "L");
  EXPECT_EQ(heardAt, start) << "the answer came in before time moved";
  // The thread reads and writes fds[1], so it has to be finished before the descriptors are
  // closed.
  peer.join();
  ::close(fds[0]);
  ::close(fds[1]);
  MainQueue::install(nullptr);
}

// While no connection is open, a listener holds time from the queue's start for the first
// connection's patience, and no longer.
TEST(MainQueueWorld, AListenerWithoutAConnectionHoldsTimeForABoundedStretch) {
  // Taken before the queue is made, so the measured stretch includes the whole hold, which counts
  // from the queue's start.
  const WallTime made = WallClock::now();
  MainQueue queue(std::make_unique<VirtualClock>(
      WorldPatience{milliseconds(30), Duration(0), Duration(0)}));
  MainQueue::install(&queue);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  queue.watchFd(fds[0], POLLIN, [](short) {});
  queue.openPeerLink(MainQueue::PeerLinkKind::Listener);
  WallTime jumped{};
  queue.after(milliseconds(4000), [&] {
    jumped = WallClock::now();
    // The watch above would keep run() going for good, so the task has to end it.
    queue.quit();
  });
  queue.run();
  EXPECT_GE(jumped - made, milliseconds(30));
  ::close(fds[0]);
  ::close(fds[1]);
  MainQueue::install(nullptr);
}

// A descriptor watched only while the run goes on is still heard, but does not by itself keep
// the run going: on either clock the run ends once nothing else can happen.
TEST(MainQueueWorld, AWatchWhileRunningIsHeardButKeepsNoRunGoing) {
  for (const bool virtualTime : {true, false}) {
    SCOPED_TRACE(virtualTime ? "virtual clock" : "real clock");
    std::unique_ptr<Clock> clock;
    if (virtualTime) {
      clock = std::make_unique<VirtualClock>();
    } else {
      clock = std::make_unique<RealClock>();
    }
    MainQueue queue(std::move(clock));
    MainQueue::install(&queue);
    int quiet[2], busy[2];
    ASSERT_EQ(::pipe(quiet), 0);
    ASSERT_EQ(::pipe(busy), 0);
    std::string heard;
    queue.watchFdWhileRunning(quiet[0], POLLIN, [&](short) {
      char c = 0;
      if (::read(quiet[0], &c, 1) == 1) heard += c;
    });
    // Another watch keeps the run going until it is dropped; the quiet one is heard meanwhile.
    const TaskId keeps = queue.watchFd(busy[0], POLLIN, [](short) {});
    // On either clock the byte written at 20 ms has to be heard before the task at 40 ms, which
    // checks for it and then drops the only watch that keeps the run alive.
    queue.after(milliseconds(20), [&] { ASSERT_EQ(::write(quiet[1], "q", 1), 1); });
    queue.after(milliseconds(40), [&] {
      EXPECT_EQ(heard, "q");
      queue.unwatch(keeps);
    });
    const auto start = WallClock::now();
    queue.run();
    EXPECT_EQ(heard, "q");
    EXPECT_LT(WallClock::now() - start, seconds(5)) << "the run ended by itself";
    for (int fd : {quiet[0], quiet[1], busy[0], busy[1]}) ::close(fd);
    MainQueue::install(nullptr);
  }
}

}  // namespace
}  // namespace dvz

namespace dvz {
namespace {

// Owned by a pending task; its destructor uses the queue, as a sensor cancelling its updates does.
struct UsesTheQueueWhenDestroyed {
  explicit UsesTheQueueWhenDestroyed(std::vector<std::string>* l) : log(l) {}
  // One object stands for one log line; a copy would add another when it was destroyed.
  UsesTheQueueWhenDestroyed(const UsesTheQueueWhenDestroyed&) = delete;
  std::vector<std::string>* log;
  ~UsesTheQueueWhenDestroyed() {
    // Works on the queue whose pending tasks are just being destroyed, so that queue must still be
    // installed and able to take and drop a task at that point.
    const TaskId id = MainQueue::main().after(milliseconds(5), [] {});
    MainQueue::main().cancel(id);
    log->push_back("destroyed while installed");
  }
};

TEST(MainQueueEnd, PendingTasksAreDestroyedWhileTheQueueIsStillInstalled) {
  std::vector<std::string> log;
  {
    MainQueue queue(std::make_unique<VirtualClock>());
    MainQueue::install(&queue);
    auto owned = std::make_shared<UsesTheQueueWhenDestroyed>(&log);
    queue.after(milliseconds(100), [owned] {});
    // A second owner, due later.
    queue.after(milliseconds(200),
                [owner = std::make_shared<UsesTheQueueWhenDestroyed>(&log)] {});
    // Leaves the pending task as the sole owner, so the object is destroyed with the queue's
    // tasks.
    owned.reset();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"destroyed while installed",
                                           "destroyed while installed"}));
  // Nothing here calls install(nullptr): the queue's own end has to clear the global place.
  EXPECT_FALSE(MainQueue::installed());
}

}  // namespace
}  // namespace dvz
