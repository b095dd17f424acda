#include "support/process_memory.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace dvz {
namespace {

// A "Name:   1234 kB" line of /proc/self/status.
std::size_t statusKilobytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stoul(line.substr(name.size() + 1)) * 1024;
  }
  return 0;
}

}  // namespace

std::size_t residentBytes() { return statusKilobytes("VmRSS"); }
std::size_t peakResidentBytes() { return statusKilobytes("VmHWM"); }

void resetPeakResident() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace dvz
