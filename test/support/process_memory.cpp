/*
 * Reads the memory figures that the Linux kernel publishes for a process under /proc, and restarts
 * the peak figure of the calling one.
 */
#include "support/process_memory.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace dvz {
namespace {

// A "Name:   1234 kB" line of a process's status, in bytes.
std::size_t statusBytes(const std::string& name, const std::string& process = "self") {
  std::ifstream status("/proc/" + process + "/status");
  for (std::string line; std::getline(status, line);) {
    // The colon keeps a name from matching a longer one. Parsing stops at the unit, so "VmRSS:
    // 1234 kB" gives 1234 * 1024 = 1263616.
    if (line.rfind(name + ":", 0) == 0) return std::stoul(line.substr(name.size() + 1)) * 1024;
  }
  return 0;
}

}  // namespace

std::size_t residentBytes() { return statusBytes("VmRSS"); }
std::size_t peakResidentBytes() { return statusBytes("VmHWM"); }
std::size_t residentBytesOf(int pid) { return statusBytes("VmRSS", std::to_string(pid)); }

void resetPeakResident() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

}  // namespace dvz
