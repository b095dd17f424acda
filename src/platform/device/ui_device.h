#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace dvz {

enum class UIDeviceBatteryState { Unknown = 0, Unplugged = 1, Charging = 2, Full = 3 };

// Posted on the default centre, with the device as object, while battery monitoring is on: each
// time the battery's state changes, and each time its level changes.
inline const std::string UIDeviceBatteryStateDidChangeNotification =
    "UIDeviceBatteryStateDidChangeNotification";
inline const std::string UIDeviceBatteryLevelDidChangeNotification =
    "UIDeviceBatteryLevelDidChangeNotification";

// Posted on the default centre, with the device as object, each time the proximity state changes
// while proximity monitoring is on.
inline const std::string UIDeviceProximityStateDidChangeNotification =
    "UIDeviceProximityStateDidChangeNotification";

// UIDevice.currentDevice: the battery and the proximity sensor as the application sees them.
// While battery monitoring is off the state reads Unknown and the level -1, as on the platform;
// the level reads -1 too when the battery cannot be read, and otherwise 0 to 1 in steps of 0.01. Proximity
// monitoring switches on only on a device with a proximity sensor (it reads back off elsewhere);
// while it is off the state reads not near.
class UIDevice {
 public:
  static UIDevice& currentDevice();

  std::string systemVersion() const;

  bool isBatteryMonitoringEnabled() const { return monitoring_; }
  void setBatteryMonitoringEnabled(bool enabled);
  UIDeviceBatteryState batteryState() const;
  float batteryLevel() const;

  bool isProximityMonitoringEnabled() const { return proximityMonitoring_; }
  void setProximityMonitoringEnabled(bool enabled);
  // True while an object is near the sensor.
  bool proximityState() const;

  // Turns battery and proximity monitoring off again (tests).
  static void resetForTesting();

 private:
  friend struct UIDeviceHardware;
  // While monitoring is on, the unplugged battery loses charge minute by minute (see
  // UIDeviceHardware); the next minute's step is pending while there is charge to lose.
  void armDrain();
  void drainOneMinute();

  bool monitoring_ = false;
  bool proximityMonitoring_ = false;
  std::optional<TaskId> drainStep_;
};

// NSProcessInfoThermalState: how hot the device runs.
enum class NSProcessInfoThermalState { Nominal = 0, Fair = 1, Serious = 2, Critical = 3 };

// Posted on the default centre, with the process information as object, in a main-queue task of
// its own after the thermal state has changed.
inline const std::string NSProcessInfoThermalStateDidChangeNotification =
    "NSProcessInfoThermalStateDidChangeNotification";

// NSProcessInfo.processInfo: what the process knows of the machine it runs on.
class NSProcessInfo {
 public:
  static NSProcessInfo& processInfo();
  // Bytes of memory the device has (the device profile's).
  std::uint64_t physicalMemory() const;
  NSProcessInfoThermalState thermalState() const;
};

}  // namespace dvz
