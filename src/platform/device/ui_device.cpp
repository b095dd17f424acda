#include "platform/device/ui_device.h"

#include "platform/device/device_info.h"

namespace dvz {

UIDevice& UIDevice::currentDevice() {
  static auto& device = *new UIDevice;
  return device;
}

UIDevice::Simulated& UIDevice::simulated() {
  static auto& settings = *new Simulated;
  return settings;
}

void UIDevice::resetForTesting() {
  simulated() = Simulated{};
  currentDevice().monitoring_ = false;
}

std::string UIDevice::systemVersion() const { return currentDeviceInfo().systemVersion; }

void UIDevice::setBatteryMonitoringEnabled(bool enabled) {
  simulated().monitoringCalls.push_back(enabled);
  monitoring_ = enabled;
}

UIDeviceBatteryState UIDevice::batteryState() const {
  return monitoring_ ? simulated().batteryState : UIDeviceBatteryState::Unknown;
}

NSProcessInfo& NSProcessInfo::processInfo() {
  static auto& info = *new NSProcessInfo;
  return info;
}

std::uint64_t NSProcessInfo::physicalMemory() const { return currentDeviceInfo().physicalMemory; }

}  // namespace dvz
