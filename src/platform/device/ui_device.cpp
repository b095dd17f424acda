#include "platform/device/ui_device.h"

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device_hardware.h"

namespace dvz {
namespace {

UIDeviceHardware& hardware() { return simulatedHardware<UIDeviceHardware>(); }

}  // namespace

UIDevice& UIDevice::currentDevice() {
  static auto& device = *new UIDevice;
  return device;
}

void UIDevice::resetForTesting() {
  currentDevice().monitoring_ = false;
  currentDevice().proximityMonitoring_ = false;
}

std::string UIDevice::systemVersion() const { return currentDeviceInfo().systemVersion; }

void UIDevice::setBatteryMonitoringEnabled(bool enabled) {
  hardware().monitoringCalls.push_back(enabled);
  monitoring_ = enabled;
}

UIDeviceBatteryState UIDevice::batteryState() const {
  return monitoring_ ? hardware().batteryState : UIDeviceBatteryState::Unknown;
}

void UIDevice::setProximityMonitoringEnabled(bool enabled) {
  hardware().proximityMonitoringCalls.push_back(enabled);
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

}  // namespace dvz
