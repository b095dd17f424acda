#pragma once

#include <optional>
#include <vector>

#include "platform/device/ui_device.h"

namespace dvz {

// The battery, the proximity sensor and the thermal state of the simulated device: set from the
// device profile and by the operator, never by the application, which reaches them only through
// UIDevice and NSProcessInfo.
struct UIDeviceHardware {
  UIDeviceBatteryState batteryState = UIDeviceBatteryState::Unplugged;
  // The charge in percent (0 to 100); none when the battery cannot be read. The platform reports
  // it in whole percents, rounded down.
  std::optional<double> batteryPercent = 80;
  // Percentage points an unplugged battery loses per minute, at rest and while the processor
  // load of the background queue runs. Charging or full, it loses none.
  double drainPerMinute = 0.3;
  double drainPerMinuteUnderLoad = 0.8;
  NSProcessInfoThermalState thermalState = NSProcessInfoThermalState::Nominal;
  // Every setBatteryMonitoringEnabled: call, in order (tests).
  std::vector<bool> monitoringCalls;

  bool hasProximitySensor = true;
  bool objectNear = false;
  // Every setProximityMonitoringEnabled: call, in order (tests).
  std::vector<bool> proximityMonitoringCalls;

  void keepRecorded(UIDeviceHardware& live) {
    monitoringCalls = std::move(live.monitoringCalls);
    proximityMonitoringCalls = std::move(live.proximityMonitoringCalls);
  }

  // An object comes near the proximity sensor or goes away; while monitoring is on, a change of
  // the state posts UIDeviceProximityStateDidChangeNotification at once.
  static void setObjectNear(bool near);
  // The operator plugs the cable in or out, the battery fills, its charge is set (none: it can no
  // longer be read), the device warms or cools. While battery monitoring is on, a change of the
  // state or of the reported level posts its notification at once.
  static void setBatteryState(UIDeviceBatteryState state);
  static void setBatteryPercent(std::optional<double> percent);
  static void setThermalState(NSProcessInfoThermalState state);
};

}  // namespace dvz
