// The loudspeaker, earpiece, vibration and earphone-socket tests through the real executable on
// virtual time, with the station in a process of its own: the operator script
// resources/scripts/speakers-vibration.txt listens, feels the vibration twice, plugs an earphone in
// and out and answers the prompts, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SpeakersVibrationEndToEnd, TheFourTestsPassAndTheRunEnds) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(
      port, "M_Loud Speaker#M_Earpiece#M_Vibration#M_Earphone Socket#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start(
      {"--virtual-time", "--port", std::to_string(port), "--script",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/speakers-vibration.txt"}));

  const auto log = station.finish(std::chrono::milliseconds(20'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Loud Speaker#Running#%*",
                          "*%Hello#Loud Speaker#pass#%*", "*%Hello#Earpiece#Running#%*",
                          "*%Hello#Earpiece#pass#%*", "*%Hello#Vibration#Running#%*",
                          "*%Hello#Vibration#pass#%*", "*%Hello#Earphone Socket#Running#%*",
                          "*%Hello#Earphone Socket#pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator heard the speaker and the receiver, felt the vibration and saw the plug changes.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("~ playing Audio test.mp3 on Speaker ~\n"));
  EXPECT_THAT(console, HasSubstr("~ playing Audio test.mp3 on Receiver ~\n"));
  EXPECT_THAT(console, HasSubstr("~ vibrating ~\n"));
  EXPECT_THAT(console, HasSubstr("Earphone is plugged in"));
  EXPECT_THAT(console, HasSubstr("Earphone is plugged out"));
}

}  // namespace
}  // namespace dvz
