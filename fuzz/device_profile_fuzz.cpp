// Any text as a device profile: it is either a device or one short message naming the file, never
// a crash, an escaping exception or a stack overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sim/device_profile.h"
#include "sim/sim_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    (void)dvz::parseProfile(text, "fuzz.json");
  } catch (const dvz::SimError& e) {
    const std::string message = e.what();
    if (message.rfind("fuzz.json", 0) != 0 || message.size() > 400) std::abort();
  }
  return 0;
}
