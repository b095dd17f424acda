#pragma once

#include <vector>

#include "platform/device/ui_device.h"

namespace dvz {

// The battery and the proximity sensor of the simulated device: set from the device profile and by
// the operator, never by the application, which reaches them only through UIDevice.
struct UIDeviceHardware {
  UIDeviceBatteryState batteryState = UIDeviceBatteryState::Unplugged;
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
};

}  // namespace dvz
