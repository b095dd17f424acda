#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/notification_center.h"

namespace dvz {

enum class UIDeviceBatteryState { Unknown = 0, Unplugged = 1, Charging = 2, Full = 3 };

// Posted on the default centre, with the device as object, each time the proximity state changes
// while proximity monitoring is on.
inline const std::string UIDeviceProximityStateDidChangeNotification =
    "UIDeviceProximityStateDidChangeNotification";

// UIDevice.currentDevice: the battery and the proximity sensor as the application sees them.
// While battery monitoring is off the state reads Unknown, as on the platform. Proximity
// monitoring switches on only on a device with a proximity sensor (it reads back off elsewhere);
// while it is off the state reads not near.
class UIDevice {
 public:
  static UIDevice& currentDevice();

  std::string systemVersion() const;

  bool isBatteryMonitoringEnabled() const { return monitoring_; }
  void setBatteryMonitoringEnabled(bool enabled);
  UIDeviceBatteryState batteryState() const;

  bool isProximityMonitoringEnabled() const { return proximityMonitoring_; }
  void setProximityMonitoringEnabled(bool enabled);
  // True while an object is near the sensor.
  bool proximityState() const;

  // Turns battery and proximity monitoring off again (tests).
  static void resetForTesting();

 private:
  bool monitoring_ = false;
  bool proximityMonitoring_ = false;
};

// NSProcessInfo.processInfo: what the process knows of the machine it runs on.
class NSProcessInfo {
 public:
  static NSProcessInfo& processInfo();
  // Bytes of memory the device has (the device profile's).
  std::uint64_t physicalMemory() const;
};

}  // namespace dvz
