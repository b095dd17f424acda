// The simulated battery as the application reads it: monitoring, the level in whole percents,
// the minute-by-minute drain (faster while the background queue runs a load), and the
// notifications that only a watched battery posts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/device/ui_device.h"
#include "platform/device/ui_device_hardware.h"
#include "platform/dispatch/background_queue.h"
#include "support/platform_reset.h"

namespace dvz {
namespace {

// Runs each test on a virtual clock, so hours of drain take no real time, and records the names of
// battery and thermal notifications in heard_ in the order they arrive.
class BatteryDrainRateTest : public ::testing::Test {
 protected:
  BatteryDrainRateTest() : queue_(std::make_unique<VirtualClock>()) {
    resetPlatform();
    MainQueue::install(&queue_);
    for (const std::string* name :
         {&UIDeviceBatteryLevelDidChangeNotification, &UIDeviceBatteryStateDidChangeNotification,
          &NSProcessInfoThermalStateDidChangeNotification}) {
      NSNotificationCenter::defaultCenter().addObserver(
          listener_, *name, [this](const NSNotification& n) { heard_.push_back(n.name); });
    }
  }
  // A load still spinning is stopped first, and the platform is reset while a main queue is still
  // installed. Uninstalling has to happen within this body, since queue_ is destroyed right after
  // it.
  ~BatteryDrainRateTest() override {
    BackgroundQueue::global().shutDown();
    resetPlatform();
    MainQueue::install(nullptr);
  }
  UIDevice& device() { return UIDevice::currentDevice(); }
  UIDeviceHardware& battery() { return simulatedHardware<UIDeviceHardware>(); }

  MainQueue queue_;
  std::shared_ptr<int> listener_ = std::make_shared<int>(0);
  std::vector<std::string> heard_;
};

TEST_F(BatteryDrainRateTest, TheLevelReadsInWholePercentsOnlyWhileWatchedAndReadable) {
  // The fraction is cut, not rounded: 80.7 reads as 0.8.
  battery().batteryPercent = 80.7;
  EXPECT_EQ(device().batteryLevel(), -1.0f) << "not watched";
  device().setBatteryMonitoringEnabled(true);
  EXPECT_EQ(device().batteryLevel(), 0.8f);
  UIDeviceHardware::setBatteryPercent(std::nullopt);
  EXPECT_EQ(device().batteryLevel(), -1.0f) << "unreadable";
  // 150 is held to the full level of 1.0. With the earlier step from 0.8 to -1 this makes the two
  // changes counted below.
  UIDeviceHardware::setBatteryPercent(150);
  EXPECT_EQ(device().batteryLevel(), 1.0f);
  EXPECT_EQ(heard_.size(), 2u) << "each change of the reported level";
}

TEST_F(BatteryDrainRateTest, AnUnpluggedBatteryDrainsByTheMinuteAndFasterUnderLoad) {
  battery().drainPerMinute = 0.5;
  battery().drainPerMinuteUnderLoad = 2;
  device().setBatteryMonitoringEnabled(true);
  queue_.advance(seconds(59));
  EXPECT_EQ(device().batteryLevel(), 0.8f);
  queue_.advance(seconds(1));
  EXPECT_EQ(device().batteryLevel(), 0.79f) << "79.5 % reads 79 %";
  // The stored level falls from 79.5 to 79.0, but both read as 79 %, so this minute posts nothing.
  queue_.advance(seconds(60));
  EXPECT_EQ(device().batteryLevel(), 0.79f) << "two minutes at rest: one point";
  EXPECT_EQ(heard_, std::vector<std::string>{UIDeviceBatteryLevelDidChangeNotification});

  // A load that ends when told, or when the queue shuts down.
  std::atomic<bool> stop{false};
  // The block finds its own item through a weak pointer; a shared one would make item and block
  // keep each other alive. It is filled in before the item is handed over.
  auto self = std::make_shared<std::weak_ptr<DispatchWorkItem>>();
  auto load = std::make_shared<DispatchWorkItem>([&stop, self] {
    auto me = self->lock();
    while (!stop.load() && !(me && me->isCancelled())) {
    }
  });
  *self = load;
  BackgroundQueue::global().async(load);
  // From 79, two minutes at 2 points each leave 75.
  queue_.advance(seconds(120));
  EXPECT_EQ(device().batteryLevel(), 0.75f) << "two minutes under load: four points";
  // The shutdown joins the worker, so the block has stopped reading this local flag before the
  // test returns.
  stop = true;
  BackgroundQueue::global().shutDown();

  UIDeviceHardware::setBatteryState(UIDeviceBatteryState::Charging);
  heard_.clear();
  queue_.advance(seconds(600));
  EXPECT_EQ(device().batteryLevel(), 0.75f) << "charging, it loses nothing";
  UIDeviceHardware::setBatteryState(UIDeviceBatteryState::Unplugged);
  // Ten more minutes at 0.5 would cost 5 points if monitoring still ran; the level stays at 75
  // instead.
  device().setBatteryMonitoringEnabled(false);
  queue_.advance(seconds(600));
  EXPECT_EQ(battery().batteryPercent, 75) << "unwatched, nothing runs the drain";
  EXPECT_EQ(heard_.size(), 1u) << "the state's change while watched, nothing while unwatched";
  EXPECT_EQ(queue_.pendingTasks(), 0u);
}

TEST_F(BatteryDrainRateTest, AnEmptyBatteryStopsDrainingAndLeavesNothingScheduled) {
  battery().batteryPercent = 1;
  // The first minute leaves 0.4, which already reads as 0. The second would pass below zero, so
  // the level ends at 0 and the rest of the hour finds no task to run.
  battery().drainPerMinute = 0.6;
  device().setBatteryMonitoringEnabled(true);
  queue_.advance(seconds(3600));
  EXPECT_EQ(device().batteryLevel(), 0.0f);
  EXPECT_EQ(queue_.pendingTasks(), 0u);
}

TEST_F(BatteryDrainRateTest, ThermalChangesArePostedInATaskOfTheirOwn) {
  // Battery monitoring is off here, and the change is still announced. The post waits in the main
  // queue, so nothing is heard until that queue runs.
  UIDeviceHardware::setThermalState(NSProcessInfoThermalState::Critical);
  EXPECT_TRUE(heard_.empty());
  queue_.runUntilIdle();
  EXPECT_EQ(heard_, std::vector<std::string>{NSProcessInfoThermalStateDidChangeNotification});
  EXPECT_EQ(NSProcessInfo::processInfo().thermalState(), NSProcessInfoThermalState::Critical);
  UIDeviceHardware::setThermalState(NSProcessInfoThermalState::Critical);
  queue_.runUntilIdle();
  EXPECT_EQ(heard_.size(), 1u) << "no change, no notification";
}

}  // namespace
}  // namespace dvz
