// A run of automatic tests and grading through the real executable on real time, on the faulty
// phone's profile: the station hears each test's verdict as that device gives it, then the grade
// and the end, and the process ends by itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

TEST(AutomaticEndToEnd, AFaultyPhonesVerdictsReachTheStationAndTheRunEndsAfterGrading) {
  DeviceProcess device;
  Station station;
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device.start(
      {"--port", std::to_string(port), "--device",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/faulty-sensors.json", "--script",
       device.tempFile("wait \"NEXT\" 30000\n"
                       "switch \"Charger\" on\n"
                       "tap \"NEXT\"\n"
                       "wait \"SUBMIT\" 10000\n"
                       "tap \"SUBMIT\"\n")}));
  ASSERT_TRUE(station.handOverList(
      port, "A_Gyroscope Sensor#A_SIM Card#A_Internal Memory#G_Charger#", milliseconds(5000)));

  const std::vector<std::string> messages = station.messagesUntilClosed(milliseconds(20000));
  EXPECT_TRUE(station.deviceClosed()) << device.stderrText();
  EXPECT_THAT(messages, ElementsAre("*%Hello#Gyroscope Sensor#NA#%*", "*%Hello#SIM Card#fail#%*",
                                    "*%Hello#Internal Memory#fail#%*",
                                    "*%Hello#Overall Grading#A#%*", "*%Hello#Charger#Yes#%*",
                                    "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(milliseconds(3000)), 0);
}

}  // namespace
}  // namespace dvz
