#pragma once

#include <cstddef>

namespace dvz {

// Under AddressSanitizer freed memory waits in a quarantine instead of going back to the system,
// so what a process keeps cannot be told from its resident size.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kFreedMemoryIsQuarantined = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kFreedMemoryIsQuarantined = true;
#else
inline constexpr bool kFreedMemoryIsQuarantined = false;
#endif
#else
inline constexpr bool kFreedMemoryIsQuarantined = false;
#endif

// Under ThreadSanitizer each byte the process touches takes several bytes of shadow beside it, so
// what a step costs cannot be read from the resident size against a plain build's bound.
#if defined(__SANITIZE_THREAD__)
inline constexpr bool kResidentSizeIsShadowed = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kResidentSizeIsShadowed = true;
#else
inline constexpr bool kResidentSizeIsShadowed = false;
#endif
#else
inline constexpr bool kResidentSizeIsShadowed = false;
#endif

// The process's memory as the kernel counts it (/proc/self/status), in bytes: what is resident
// now, and the peak of that since the process began or since resetPeakResident().
std::size_t residentBytes();
std::size_t peakResidentBytes();
// Starts the peak afresh from what is resident now.
void resetPeakResident();
// What is resident now of another process; 0 when it cannot be read.
std::size_t residentBytesOf(int pid);

}  // namespace dvz
