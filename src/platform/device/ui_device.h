#pragma once

#include <cstdint>
#include <string>

namespace dvz {

enum class UIDeviceBatteryState { Unknown = 0, Unplugged = 1, Charging = 2, Full = 3 };

// UIDevice.currentDevice: the battery as the application sees it. While battery monitoring is off
// the state reads Unknown, as on the platform.
class UIDevice {
 public:
  static UIDevice& currentDevice();

  std::string systemVersion() const;

  bool isBatteryMonitoringEnabled() const { return monitoring_; }
  void setBatteryMonitoringEnabled(bool enabled);
  UIDeviceBatteryState batteryState() const;

  // Turns battery monitoring off again (tests).
  static void resetForTesting();

 private:
  bool monitoring_ = false;
};

// NSProcessInfo.processInfo: what the process knows of the machine it runs on.
class NSProcessInfo {
 public:
  static NSProcessInfo& processInfo();
  // Bytes of memory the device has (the device profile's).
  std::uint64_t physicalMemory() const;
};

}  // namespace dvz
