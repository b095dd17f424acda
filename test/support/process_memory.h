#pragma once

#include <cstddef>

namespace dvz {

// The process's memory as the kernel counts it (/proc/self/status), in bytes: what is resident
// now, and the peak of that since the process began or since resetPeakResident().
std::size_t residentBytes();
std::size_t peakResidentBytes();
// Starts the peak afresh from what is resident now.
void resetPeakResident();

}  // namespace dvz
