// A long run through the real executable: station after station sends large lists, and the
// device's memory stays flat (the console prints every list, as hex and as text, and keeps none).
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/process_memory.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;

TEST(StationMemoryEndToEnd, StationAfterStationWithLargeListsLeavesTheDevicesMemoryFlat) {
  if (kFreedMemoryIsQuarantined) GTEST_SKIP() << "the sanitizer keeps what the device frees";
  DeviceProcess device;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start({"--port", std::to_string(port)}));

  constexpr int kStations = 5;
  constexpr int kListsEach = 16;
  const std::vector<std::uint8_t> list(256 * 1024, 'x');
  std::size_t warm = 0;
  for (int s = 0; s < kStations; ++s) {
    SCOPED_TRACE("station " + std::to_string(s + 1));
    Station station;
    ASSERT_TRUE(station.connect(port, milliseconds(3000)));
    for (int l = 0; l < kListsEach; ++l) ASSERT_TRUE(station.sendFrame(testListFrameType, 0, list));
    // A short list last: once the device has printed it, it has printed every list before it.
    const std::string marker = "G_Station " + std::to_string(s + 1) + "#";
    ASSERT_TRUE(station.sendFrame(testListFrameType, 0,
                                  std::vector<std::uint8_t>(marker.begin(), marker.end())));
    ASSERT_TRUE(device.waitForStdoutLine("Decoded String: " + marker, milliseconds(20'000)));
    if (s == 0) warm = residentBytesOf(device.pid());
  }
  const std::size_t after = residentBytesOf(device.pid());
  ASSERT_GT(warm, 0u);
  // Each list is printed as 768 KiB of lines: kept, the four later stations would add 48 MiB.
  EXPECT_LT(after, warm + (std::size_t{12} << 20))
      << "from " << warm / 1024 << " KiB to " << after / 1024 << " KiB";
  EXPECT_TRUE(device.running());
}

}  // namespace
}  // namespace dvz
