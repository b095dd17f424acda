#pragma once

#include <vector>

#include "platform/device/ui_device.h"

namespace dvz {

// The battery of the simulated device: set from the device profile and by the operator, never by
// the application, which reaches it only through UIDevice.
struct UIDeviceHardware {
  UIDeviceBatteryState batteryState = UIDeviceBatteryState::Unplugged;
  // Every setBatteryMonitoringEnabled: call, in order (tests).
  std::vector<bool> monitoringCalls;

  void keepRecorded(UIDeviceHardware& live) { monitoringCalls = std::move(live.monitoringCalls); }
};

}  // namespace dvz
