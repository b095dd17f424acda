/*
 * Shows the application the simulated battery, proximity sensor and thermal state through its
 * monitoring switches, and posts a notification when a reading changes. The operator's setters
 * compare what UIDevice reports before and after the change, so a switch that is off silences them
 * without a check of its own. While battery monitoring is on, a main-queue task takes one minute's
 * charge and arms the next.
 */
#include "platform/device/ui_device.h"

#include <algorithm>
#include <cmath>

#include "platform/dispatch/background_queue.h"
#include "platform/ui/screen_changes.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device_hardware.h"

namespace dvz {
namespace {

UIDeviceHardware& hardware() { return simulatedHardware<UIDeviceHardware>(); }

constexpr Duration kDrainStep = seconds(60);

bool hasChargeToLose(const UIDeviceHardware& battery) {
  // One positive rate is enough: the load is looked up only when a minute ends, so a battery that
  // drains only under load still needs its step pending.
  return battery.batteryState == UIDeviceBatteryState::Unplugged && battery.batteryPercent &&
         *battery.batteryPercent > 0 &&
         (battery.drainPerMinute > 0 || battery.drainPerMinuteUnderLoad > 0);
}

}  // namespace

UIDevice& UIDevice::currentDevice() {
  // Not destroyed at exit, which keeps the `this` held by a pending drain step valid.
  static auto& device = *new UIDevice;
  return device;
}

void UIDevice::resetForTesting() {
  currentDevice().monitoring_ = false;
  currentDevice().proximityMonitoring_ = false;
  // A step still pending belongs to a queue that is gone.
  currentDevice().drainStep_.reset();
}

std::string UIDevice::systemVersion() const { return currentDeviceInfo().systemVersion; }

void UIDevice::setBatteryMonitoringEnabled(bool enabled) {
  hardware().monitoringCalls.push_back(enabled);
  if (monitoring_ != enabled) noteScreenChange();
  monitoring_ = enabled;
  if (enabled) {
    armDrain();
  } else if (drainStep_) {
    // The part of a minute already waited is dropped; switching on again starts a full one.
    MainQueue::main().cancel(*drainStep_);
    drainStep_.reset();
  }
}

UIDeviceBatteryState UIDevice::batteryState() const {
  return monitoring_ ? hardware().batteryState : UIDeviceBatteryState::Unknown;
}

float UIDevice::batteryLevel() const {
  const std::optional<double>& percent = hardware().batteryPercent;
  if (!monitoring_ || !percent) return -1.0f;
  // Whole percents, rounded down: 79.7 gives 0.79. The small addend keeps a charge that repeated
  // subtraction left a hair under 79 from reading as 78.
  return static_cast<float>(std::floor(*percent + 1e-9) / 100.0);
}

void UIDevice::armDrain() {
  // Can be called after any change: a step already pending is kept, so there is one at a time.
  if (!monitoring_ || drainStep_ || !hasChargeToLose(hardware())) return;
  drainStep_ = MainQueue::main().after(kDrainStep, [this] {
    // Cleared first, or armDrain() at the end of the minute would take this step for a pending
    // one.
    drainStep_.reset();
    drainOneMinute();
  });
}

void UIDevice::drainOneMinute() {
  UIDeviceHardware& battery = hardware();
  // The cable may have been plugged in since the step was armed; the chain then ends here, and
  // setBatteryState() starts it again.
  if (!monitoring_ || !hasChargeToLose(battery)) return;
  const float before = batteryLevel();
  const double rate = BackgroundQueue::global().busy() ? battery.drainPerMinuteUnderLoad
                                                        : battery.drainPerMinute;
  battery.batteryPercent = std::max(0.0, *battery.batteryPercent - rate);
  // From 80 at 0.3 a minute, 79.7 changes the level and posts, 79.4 and 79.1 do not, and 78.8
  // does.
  if (batteryLevel() != before) {
    noteScreenChange();
    NSNotificationCenter::defaultCenter().post(UIDeviceBatteryLevelDidChangeNotification, this);
  }
  // Last, so that it sees what the observers of the notification changed.
  armDrain();
}

void UIDeviceHardware::setBatteryState(UIDeviceBatteryState state) {
  UIDevice& device = UIDevice::currentDevice();
  const UIDeviceBatteryState before = device.batteryState();
  hardware().batteryState = state;
  noteScreenChange();
  // With monitoring off both readings are Unknown, and nothing is posted.
  if (device.batteryState() != before) {
    NSNotificationCenter::defaultCenter().post(UIDeviceBatteryStateDidChangeNotification, &device);
  }
  device.armDrain();
}

void UIDeviceHardware::setBatteryPercent(std::optional<double> percent) {
  UIDevice& device = UIDevice::currentDevice();
  const float before = device.batteryLevel();
  // A charge of 120 is stored as 100; none passes through and reads as -1.
  if (percent) percent = std::clamp(*percent, 0.0, 100.0);
  hardware().batteryPercent = percent;
  noteScreenChange();
  if (device.batteryLevel() != before) {
    NSNotificationCenter::defaultCenter().post(UIDeviceBatteryLevelDidChangeNotification, &device);
  }
  device.armDrain();
}

void UIDeviceHardware::setThermalState(NSProcessInfoThermalState state) {
  if (hardware().thermalState == state) return;
  hardware().thermalState = state;
  noteScreenChange();
  // The task carries no state: an observer that asks reads the one current when it runs, which a
  // later change may have set.
  dispatchAsync([] {
    NSNotificationCenter::defaultCenter().post(NSProcessInfoThermalStateDidChangeNotification,
                                               &NSProcessInfo::processInfo());
  });
}

void UIDevice::setProximityMonitoringEnabled(bool enabled) {
  hardware().proximityMonitoringCalls.push_back(enabled);
  // Without a sensor the switch stays off, so proximityState() needs no check for one.
  proximityMonitoring_ = enabled && hardware().hasProximitySensor;
}

bool UIDevice::proximityState() const { return proximityMonitoring_ && hardware().objectNear; }

void UIDeviceHardware::setObjectNear(bool near) {
  UIDevice& device = UIDevice::currentDevice();
  const bool before = device.proximityState();
  hardware().objectNear = near;
  if (device.proximityState() != before) {
    NSNotificationCenter::defaultCenter().post(UIDeviceProximityStateDidChangeNotification,
                                               &device);
  }
}

NSProcessInfo& NSProcessInfo::processInfo() {
  static auto& info = *new NSProcessInfo;
  return info;
}

std::uint64_t NSProcessInfo::physicalMemory() const { return currentDeviceInfo().physicalMemory; }

NSProcessInfoThermalState NSProcessInfo::thermalState() const { return hardware().thermalState; }

}  // namespace dvz
