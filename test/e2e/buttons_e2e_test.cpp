// The volume keys, home and lock key and mute switch tests through the real executable on virtual
// time, with the station in a process of its own: the operator script resources/scripts/buttons.txt
// presses both volume keys, takes a screenshot with the key pair, flips the ring/silent switch and
// answers the prompts, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(ButtonsEndToEnd, TheThreeTestsPassAndTheRunEnds) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(
      port, "M_Volume Keys#M_Home and Lock Key#M_Mute Switch#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(port), "--script",
                            std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/buttons.txt"}));

  const auto log = station.finish(std::chrono::milliseconds(20'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Volume Keys#Running#%*",
                          "*%Hello#Volume Keys#Pass#%*", "*%Hello#Home and Lock Key#Running#%*",
                          "*%Hello#Home and Lock Key#pass#%*", "*%Hello#Mute Switch#Running#%*",
                          "*%Hello#Mute Switch#pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw the volume step and the switch move below the screen.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("sound: volume 0.56, mute switch off\n"));
  EXPECT_THAT(console, HasSubstr("sound: volume 0.50, mute switch on\n"));
}

}  // namespace
}  // namespace dvz
