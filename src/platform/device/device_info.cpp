/*
 * Answers the system's questions about itself from one process-wide record, which whoever holds
 * the reference can fill and which is read afresh at each call.
 */
#include "platform/device/device_info.h"

#include <cstdio>
#include <cstring>

namespace dvz {

DeviceInfo& currentDeviceInfo() {
  static DeviceInfo info;
  return info;
}

int systemMajorVersion() {
  int major = 0;
  std::sscanf(currentDeviceInfo().systemVersion.c_str(), "%d", &major);
  return major;
}

bool systemVersionAtLeast(int major, int minor) {
  // Parts the text lacks stay 0: "17" reads as 17.0, so it satisfies 17 but not 17.1.
  int ma = 0, mi = 0;
  std::sscanf(currentDeviceInfo().systemVersion.c_str(), "%d.%d", &ma, &mi);
  return ma > major || (ma == major && mi >= minor);
}

int uname(utsname* info) {
  if (info == nullptr) return -1;
  // The fields not written below, release and version, stay empty strings.
  std::memset(info, 0, sizeof *info);
  std::snprintf(info->sysname, sizeof info->sysname, "%s", "Darwin");
  std::snprintf(info->nodename, sizeof info->nodename, "%s", "device");
  std::snprintf(info->machine, sizeof info->machine, "%s", currentDeviceInfo().machine.c_str());
  return 0;
}

}  // namespace dvz
