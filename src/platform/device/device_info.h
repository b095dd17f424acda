#pragma once

#include <cstdint>
#include <string>

namespace dvz {

struct UIEdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
};

// What the hardware and the operating system report about themselves. The simulator fills it from
// the device profile before the application starts; the application only reads it through the
// platform calls below and the screen and device classes of the UI layer.
struct DeviceInfo {
  std::string machine = "iPhone14,5";  // the uname machine field
  std::string systemVersion = "17.5";  // UIDevice.systemVersion
  double screenWidth = 390;            // main screen bounds, points
  double screenHeight = 844;
  UIEdgeInsets safeAreaInsets{47, 0, 34, 0};
  double topLayoutGuideLength = 20;  // systems before 11 have no safe area
  std::uint64_t physicalMemory = 4ull << 30;  // bytes
};

DeviceInfo& currentDeviceInfo();
// Major version of systemVersion ("17.5" -> 17).
int systemMajorVersion();
// True when the running system is at least major.minor.
bool systemVersionAtLeast(int major, int minor = 0);

// The system-information record of uname(3), as the platform defines it: fixed text fields.
struct utsname {
  char sysname[256];
  char nodename[256];
  char release[256];
  char version[256];
  char machine[256];
};
int uname(utsname* info);

}  // namespace dvz
