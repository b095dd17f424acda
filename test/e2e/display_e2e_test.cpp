// The display tests through the real executable on virtual time, with the station in a process of
// its own: the station sends the list, the operator script resources/scripts/display-tests.txt
// taps, waits and pinches through Dead Pixel, LCD Backlight, Pinch Zoom and Screen Damage, and the
// run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(DisplayEndToEnd, TheFourDisplayTestsRunToTheEndOfTheRun) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(
      port, "M_Dead Pixel#M_LCD Backlight#M_Pinch Zoom#M_Screen Damage#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start(
      {"--virtual-time", "--port", std::to_string(port), "--script",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/display-tests.txt"}));

  const auto log = station.finish(milliseconds(20'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Dead Pixel#Running#%*",
                          "*%Hello#Dead Pixel#pass#%*", "*%Hello#LCD Backlight#Running#%*",
                          "*%Hello#LCD Backlight#pass#%*", "*%Hello#Pinch Zoom#Running#%*",
                          "*%Hello#Pinch Zoom#Pass#%*", "*%Hello#Screen Damage#Running#%*",
                          "*%Hello#Screen Damage#pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw the colours fill the screen and the backlight change.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("screen filled with gray\n"));
  EXPECT_THAT(console,
              HasSubstr("device: brightness 0.50, status bar hidden, home indicator hidden\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 1.00\n"));
}

}  // namespace
}  // namespace dvz
