// The background queue's worker: a low-priority thread that runs work items handed over by the
// main queue, stops a running block through its item's cancel flag, and is joined on shutdown.
// The blocks here only spin on atomics; nothing waits on time, only on the worker's own signals.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/dispatch/background_queue.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;

// Long enough never to be reached by a healthy worker; only a hung one runs into it.
constexpr milliseconds kHung{10'000};

// A block that spins until its item is cancelled or `stop` is set, noting that it ran.
DispatchWorkItemPtr spinningItem(std::atomic<bool>& stop, std::atomic<int>& runs,
                                 std::atomic<bool>* lowPriority = nullptr) {
  auto self = std::make_shared<std::weak_ptr<DispatchWorkItem>>();
  auto item = std::make_shared<DispatchWorkItem>([&stop, &runs, lowPriority, self] {
    if (lowPriority) {
      int policy = 0;
      sched_param param{};
      pthread_getschedparam(pthread_self(), &policy, &param);
      const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
      *lowPriority = policy == SCHED_IDLE || nice == 19;
    }
    ++runs;
    auto me = self->lock();
    while (!stop.load() && !(me && me->isCancelled())) {
    }
  });
  *self = item;
  return item;
}

// The worker counts an item as started just before its block begins; a cancel in between keeps
// the block from running. Tests that cancel a running block first wait for it to be under way.
bool underWay(const std::atomic<int>& runs) {
  const auto giveUp = std::chrono::steady_clock::now() + kHung;
  while (runs.load() == 0) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::yield();
  }
  return true;
}

class LoadThreadTest : public ::testing::Test {
 protected:
  ~LoadThreadTest() override { queue_.shutDown(); }
  BackgroundQueue queue_;
  std::atomic<bool> stop_{false};
  std::atomic<int> runs_{0};
};

TEST_F(LoadThreadTest, ABlockRunsOffTheCallersThreadAtLowPriorityUntilItsCountdownEnds) {
  std::atomic<bool> lowPriority{false};
  const auto item = spinningItem(stop_, runs_, &lowPriority);
  EXPECT_FALSE(queue_.busy());
  queue_.async(item);
  EXPECT_TRUE(queue_.busy()) << "handed over counts as busy before the worker takes it up";
  ASSERT_TRUE(queue_.waitUntilStarted(1, kHung));
  ASSERT_TRUE(underWay(runs_));
  EXPECT_TRUE(lowPriority) << "the load runs in the idle class or at the weakest nice value";
  EXPECT_TRUE(queue_.busy());
  EXPECT_EQ(queue_.finished(), 0u) << "it keeps running while its countdown has not ended";

  stop_ = true;
  ASSERT_TRUE(queue_.waitUntilIdle(kHung));
  EXPECT_FALSE(queue_.busy());
  EXPECT_EQ(queue_.started(), 1u);
  EXPECT_EQ(queue_.finished(), 1u);
  EXPECT_EQ(runs_, 1);
}

TEST_F(LoadThreadTest, CancellingStopsTheRunningBlockAndKeepsAPendingOneFromStarting) {
  const auto running = spinningItem(stop_, runs_);
  std::atomic<bool> neverStop{false};
  std::atomic<int> laterRuns{0};
  const auto later = spinningItem(neverStop, laterRuns);
  queue_.async(running);
  queue_.async(later);
  ASSERT_TRUE(queue_.waitUntilStarted(1, kHung));
  ASSERT_TRUE(underWay(runs_));

  later->cancel();
  running->cancel();
  ASSERT_TRUE(queue_.waitUntilIdle(kHung));
  EXPECT_EQ(runs_, 1);
  EXPECT_EQ(laterRuns, 0) << "an item cancelled before the worker took it up never runs";
  EXPECT_EQ(queue_.started(), 1u);
  EXPECT_EQ(queue_.finished(), 1u);
}

TEST_F(LoadThreadTest, ShutdownInterruptsWhatRunsJoinsTheWorkerAndALaterItemStartsANewOne) {
  queue_.async(spinningItem(stop_, runs_));
  ASSERT_TRUE(queue_.waitUntilStarted(1, kHung));
  ASSERT_TRUE(underWay(runs_));
  queue_.shutDown();  // returns only once the spinning block has seen its cancel and the join is done
  EXPECT_FALSE(queue_.busy());
  EXPECT_EQ(queue_.started(), 0u) << "the counts start again";

  std::atomic<int> again{0};
  std::atomic<bool> stopAgain{true};
  queue_.async(spinningItem(stopAgain, again));
  ASSERT_TRUE(queue_.waitUntilIdle(kHung));
  EXPECT_EQ(again, 1);
  EXPECT_EQ(runs_, 1);
}

TEST_F(LoadThreadTest, AWorkItemOnTheMainQueueRunsAtItsTimeUnlessCancelledFirst) {
  MainQueue main(std::make_unique<VirtualClock>());
  MainQueue::install(&main);
  int ran = 0;
  auto kept = std::make_shared<DispatchWorkItem>([&ran] { ++ran; });
  auto dropped = std::make_shared<DispatchWorkItem>([&ran] { ran += 100; });
  dispatchAfter(seconds(599), kept);
  dispatchAfter(seconds(599), dropped);
  main.advance(seconds(598));
  dropped->cancel();
  EXPECT_EQ(ran, 0);
  main.advance(seconds(1));
  EXPECT_EQ(ran, 1);
  MainQueue::install(nullptr);
}

}  // namespace
}  // namespace dvz
