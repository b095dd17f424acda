// The photo tests through the real executable on real time: a station sends a list of the front
// and the rear camera and grading, the operator script captures and answers, and the station hears
// each test start and end, then the grade and the end of the run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

TEST(CameraEndToEnd, TheFrontAndRearPhotoTestsRunToTheEndOfTheRun) {
  DeviceProcess device;
  Station station;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start({"--port", std::to_string(port), "--script",
                            std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/photo-cameras.txt"}));
  ASSERT_TRUE(station.connect(port, milliseconds(3000)));
  ASSERT_EQ(station.readMessage(milliseconds(5000)), getAllTestsMessage);
  const std::string list = "M_Camera Front#M_Camera Rear#G_Overall Grading#";
  ASSERT_TRUE(station.sendFrame(testListFrameType, 0,
                                std::vector<std::uint8_t>(list.begin(), list.end())));

  std::vector<std::string> messages;
  while (auto message = station.readMessage(milliseconds(20000))) messages.push_back(*message);
  EXPECT_TRUE(station.deviceClosed()) << device.stderrText();
  EXPECT_THAT(messages,
              ElementsAre("*%Hello#Camera Front#Running#%*", "*%Hello#Camera Front#pass#%*",
                          "*%Hello#Camera Rear#Running#%*", "*%Hello#Camera Rear#fail#%*",
                          "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(milliseconds(3000)), 0);
}

}  // namespace
}  // namespace dvz
