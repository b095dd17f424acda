// The microphone tests through the real executable on virtual time, with the station in a process
// of its own: the station sends the list, the operator script resources/scripts/microphones.txt
// records the primary microphone, plugs a headset in, records and plays back its microphone and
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

TEST(MicrophonesEndToEnd, TheMicrophoneAndTheHeadsetsPassAndTheRunEnds) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(port, "M_Microphone#M_Microphone Headset#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(port), "--script",
                            std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/microphones.txt"}));

  const auto log = station.finish(std::chrono::milliseconds(20'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Microphone#Running#%*",
                          "*%Hello#Microphone#pass#%*", "*%Hello#Microphone Headset#Running#%*",
                          "*%Hello#Microphone Headset#pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw what the device recorded and played, and where.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("~ recording Micrecording.m4a from Bottom ~\n"));
  EXPECT_THAT(console, HasSubstr("~ playing MicTest.mp3 on Speaker ~\n"));
  EXPECT_THAT(console,
              HasSubstr("~ recording headphone_recording.m4a from Headset Microphone ~\n"));
  EXPECT_THAT(console, HasSubstr("~ playing headphone_recording.m4a on Headphones ~\n"));
}

}  // namespace
}  // namespace dvz
