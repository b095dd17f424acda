// The three touch tests through the real executable on virtual time, with the station in a process
// of its own: an iPhone X, the station's list, and the operator script
// resources/scripts/touch-tests.txt, which sweeps the grid, lays two fingers down and presses the
// circle at full force; the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(TouchEndToEnd, SweepFingersAndPressPassTheTouchTestsAndTheRunEndsAfterGrading) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(port, "M_Screen Touch#M_Multitouch#M_Force Touch#G_Overall Grading#"));
  const std::string resources = std::string(DEVIZE_SOURCE_DIR) + "/resources/";
  DeviceProcess device;
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(port), "--device",
                            resources + "devices/iphone-x.json", "--script",
                            resources + "scripts/touch-tests.txt"}));

  const auto log = station.finish(milliseconds(20'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Screen Touch#Running#%*",
                          "*%Hello#Screen Touch#pass#%*", "*%Hello#Multitouch#Running#%*",
                          "*%Hello#Multitouch#pass#%*", "*%Hello#Force Touch#Running#%*",
                          "*%Hello#Force Touch#Pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw the grid empty out and a spot under each finger.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("[0 of 50 tiles to clear]\n"));
  EXPECT_THAT(console, HasSubstr("(spot 100 pt at 125, 406)\n(spot 100 pt at 250, 406)\n"));
}

}  // namespace
}  // namespace dvz
