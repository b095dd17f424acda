// The whole application under the simulator's loop, as the executable runs it: what the loop
// looks at and when it wakes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/application.h"
#include "core/view_controller.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/privacy/permission_prompts.h"
#include "platform/ui/application.h"
#include "platform/ui/render.h"
#include "platform/ui/screen_changes.h"
#include "sim/operator_command.h"
#include "sim/simulator.h"
#include "support/platform_reset.h"

namespace dvz {
namespace {

// A clock that follows time as the real one does (time passes while the queue waits, whatever
// the loop says), except that a wait takes no real time: a wait until T ends at T. It notes when
// each wait began.
class InstantRealClock final : public Clock {
 public:
  TimePoint now() const override { return now_; }
  bool letTimePass(TimePoint target, std::optional<WallTime>, TimeFlow,
                   QueueWaiter& waiter) override {
    waitsBegan.push_back(now_);
    waiter.waitForEvents(WallClock::duration::zero());
    if (target == TimePoint::max()) return false;  // nothing would ever wake it
    now_ = std::max(now_, target);
    return true;
  }
  std::vector<TimePoint> waitsBegan;

 private:
  TimePoint now_{};
};

class SimulatedRunTest : public ::testing::Test {
 protected:
  SimulatedRunTest() { SimulatedDevice::install(&device_); }
  ~SimulatedRunTest() override {
    resetPlatformAndApplication();
    MainQueue::install(nullptr);
    SimulatedDevice::install(nullptr);
  }
  void useQueue(std::unique_ptr<Clock> clock) {
    queue_ = std::make_unique<MainQueue>(std::move(clock));
    MainQueue::install(queue_.get());
    resetPlatformAndApplication();
  }
  int runApplication(const std::string& script, int terminal = -1) {
    Simulator simulator(SimulatorSetup{parseScript(script, "run.txt"), terminal, &console_});
    return simulator.run([] { launchApplication(); });
  }

  SimulatedDevice device_;
  std::unique_ptr<MainQueue> queue_;
  std::ostringstream console_;
};

std::string operatorsView() {
  std::string out = renderScreen();
  for (const auto& prompt : PermissionPrompts::allPending()) out += prompt.title + "\n";
  return out;
}

// The console and every wait look at the screen only when its change count moved. Over a whole
// run of the automatic tests and grading, a rendering that differs from the one before must
// come with a moved count; one that did not would be missed by a waiting command.
TEST_F(SimulatedRunTest, OverAWholeRunEveryChangeOfTheScreenMovesTheChangeCount) {
  useQueue(std::make_unique<VirtualClock>());
  receivedTestList() =
      "A_Accelerometer Sensor#A_Barometer Sensor#A_Battery#A_Internal Memory#A_SIM Card#"
      "G_Charger#G_Overall Grading#";
  std::string last = operatorsView();
  std::uint64_t lastCount = screenChangeCount();
  std::vector<std::string> missed;
  int looks = 0;
  const TaskId check = queue_->whenIdle([&] {
    ++looks;
    const std::string now = operatorsView();
    if (now != last && screenChangeCount() == lastCount) missed.push_back(last + "---\n" + now);
    last = now;
    lastCount = screenChangeCount();
  });
  EXPECT_EQ(runApplication("wait \"NEXT\" 60000\nswitch \"Charger\" on\ntap \"NEXT\"\n"
                           "wait \"SUBMIT\" 10000\ntap \"SUBMIT\"\n"),
            0)
      << console_.str();
  queue_->removeIdleObserver(check);
  EXPECT_GT(looks, 100);
  EXPECT_TRUE(missed.empty()) << missed.size() << " changes missed, the first:\n" << missed[0];
}

// On the start screen, with a listener waiting for a station and the operator's terminal open,
// nothing is due and nothing is ready: the loop sleeps until the next due task or descriptor
// event instead of waking on a timer of its own.
TEST_F(SimulatedRunTest, AnIdleDeviceWakesAtMostAboutOnceASecond) {
  auto clock = std::make_unique<InstantRealClock>();
  InstantRealClock& waits = *clock;
  useQueue(std::move(clock));
  int terminal[2];
  ASSERT_EQ(::pipe(terminal), 0);
  const TimePoint start = queue_->now();
  queue_->after(seconds(120), [] { UIApplication::sharedApplication().terminate(0); });
  EXPECT_EQ(runApplication("wait \"Start Devizevivod\" 10000\n", terminal[0]), 0)
      << console_.str();
  const auto idleFrom = start + seconds(20);
  const auto idleWaits = std::count_if(waits.waitsBegan.begin(), waits.waitsBegan.end(),
                                       [&](TimePoint t) { return t >= idleFrom; });
  EXPECT_LE(idleWaits, 100) << "in the 100 s after the start screen";
  ::close(terminal[0]);
  ::close(terminal[1]);
}

}  // namespace
}  // namespace dvz
