// The microphone tests through the real executable: a station sends the list, the operator's script
// plugs a headset in and answers the prompts, and the run ends with the process's own exit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

TEST(MicrophonesEndToEnd, TheMicrophoneAndTheHeadsetsPassAndTheRunEnds) {
  DeviceProcess device;
  Station station;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start(
      {"--port", std::to_string(port), "--script",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/microphones.txt"}));
  ASSERT_TRUE(station.connect(port, milliseconds(3000)));
  ASSERT_EQ(station.readMessage(milliseconds(5000)), getAllTestsMessage);
  const std::string list = "M_Microphone#M_Microphone Headset#G_Overall Grading#";
  ASSERT_TRUE(station.sendFrame(testListFrameType, 0,
                                std::vector<std::uint8_t>(list.begin(), list.end())));

  std::vector<std::string> messages;
  while (auto message = station.readMessage(milliseconds(30000))) messages.push_back(*message);
  EXPECT_TRUE(station.deviceClosed()) << device.stderrText();
  EXPECT_THAT(messages, ElementsAre("*%Hello#Microphone#Running#%*", "*%Hello#Microphone#pass#%*",
                                    "*%Hello#Microphone Headset#Running#%*",
                                    "*%Hello#Microphone Headset#pass#%*",
                                    "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(milliseconds(3000)), 0) << device.stderrText();
  // The operator saw what the device played and recorded.
  EXPECT_NE(device.stderrText().find("~ recording Micrecording.m4a from Bottom ~"),
            std::string::npos);
  EXPECT_NE(device.stderrText().find("~ playing headphone_recording.m4a on Headphones ~"),
            std::string::npos);
}

}  // namespace
}  // namespace dvz
