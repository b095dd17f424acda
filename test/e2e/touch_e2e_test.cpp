// The three touch tests through the real executable on real time: an iPhone X, a station that
// sends the list, and the operator script that sweeps the grid, lays two fingers down and presses
// the circle at full force.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

TEST(TouchEndToEnd, SweepFingersAndPressPassTheTouchTestsAndTheRunEndsAfterGrading) {
  DeviceProcess device;
  Station station;
  const std::string resources = std::string(DEVIZE_SOURCE_DIR) + "/resources/";
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start({"--port", std::to_string(port), "--device",
                            resources + "devices/iphone-x.json", "--script",
                            resources + "scripts/touch-tests.txt"}));
  ASSERT_TRUE(station.connect(port, milliseconds(3000)));
  ASSERT_EQ(station.readMessage(milliseconds(5000)), getAllTestsMessage);
  const std::string list = "M_Screen Touch#M_Multitouch#M_Force Touch#G_Overall Grading#";
  ASSERT_TRUE(station.sendFrame(testListFrameType, 0,
                                std::vector<std::uint8_t>(list.begin(), list.end())));

  std::vector<std::string> messages;
  while (auto message = station.readMessage(milliseconds(20000))) messages.push_back(*message);
  EXPECT_TRUE(station.deviceClosed()) << device.stderrText();
  EXPECT_THAT(messages, ElementsAre("*%Hello#Screen Touch#Running#%*",
                                    "*%Hello#Screen Touch#pass#%*",
                                    "*%Hello#Multitouch#Running#%*", "*%Hello#Multitouch#pass#%*",
                                    "*%Hello#Force Touch#Running#%*",
                                    "*%Hello#Force Touch#Pass#%*",
                                    "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(milliseconds(3000)), 0);
  // The operator saw the grid empty out and the two spots.
  EXPECT_THAT(device.stderrText(), ::testing::HasSubstr("[0 of 50 tiles to clear]"));
  EXPECT_THAT(device.stderrText(), ::testing::HasSubstr("(spot 100 pt at 125, 406)"));
}

}  // namespace
}  // namespace dvz
