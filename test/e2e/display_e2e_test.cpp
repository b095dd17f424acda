// The display tests through the real executable on real time: a station sends the list, the
// operator script resources/scripts/display-tests.txt taps, waits and pinches through Dead Pixel,
// LCD Backlight, Pinch Zoom and Screen Damage, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(DisplayEndToEnd, TheFourDisplayTestsRunToTheEndOfTheRun) {
  DeviceProcess device;
  Station station;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(
      device.start({"--port", std::to_string(port), "--script",
                    std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/display-tests.txt"}));
  ASSERT_TRUE(station.connect(port, milliseconds(3000)));
  ASSERT_EQ(station.readMessage(milliseconds(5000)), getAllTestsMessage);
  const std::string list =
      "M_Dead Pixel#M_LCD Backlight#M_Pinch Zoom#M_Screen Damage#G_Overall Grading#";
  ASSERT_TRUE(
      station.sendFrame(testListFrameType, 0, std::vector<std::uint8_t>(list.begin(), list.end())));

  std::vector<std::string> messages;
  while (auto message = station.readMessage(milliseconds(25'000))) messages.push_back(*message);
  EXPECT_TRUE(station.deviceClosed()) << device.stderrText();
  EXPECT_THAT(messages,
              ElementsAre("*%Hello#Dead Pixel#Running#%*", "*%Hello#Dead Pixel#pass#%*",
                          "*%Hello#LCD Backlight#Running#%*", "*%Hello#LCD Backlight#pass#%*",
                          "*%Hello#Pinch Zoom#Running#%*", "*%Hello#Pinch Zoom#Pass#%*",
                          "*%Hello#Screen Damage#Running#%*", "*%Hello#Screen Damage#pass#%*",
                          "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(milliseconds(3000)), 0);
  // The operator saw the colours fill the screen and the backlight change.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("screen filled with gray\n"));
  EXPECT_THAT(console,
              HasSubstr("device: brightness 0.50, status bar hidden, home indicator hidden\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 1.00\n"));
}

}  // namespace
}  // namespace dvz
