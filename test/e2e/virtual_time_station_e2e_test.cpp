// The executable on virtual time with the station in a process of its own, as a desktop station
// is: the start-up waits for the station, its list gets in, and a whole run of the twelve
// automatic tests and grading then passes in moments of real time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;

const char* const kAutomaticTests[] = {
    "Accelerometer Sensor", "Barometer Sensor", "Battery",           "Gravity Sensor",
    "Gyroscope Sensor",     "Internal Memory",  "Magnetometer Sensor", "Orientation Sensor",
    "Processor",            "RAM",              "SIM Card",          "USB"};

TEST(VirtualTimeEndToEnd, AStationInAnotherProcessGetsItsListInAndHearsTheWholeRun) {
  std::string list;
  for (const char* name : kAutomaticTests) list += std::string("A_") + name + "#";
  list += "G_Charger#G_Overall Grading#";
  const int port = DeviceProcess::freePort();
  // The station is up first and tries every 50 ms, so it connects within moments of the launch.
  StationProcess station;
  ASSERT_TRUE(station.start(port, list));
  DeviceProcess device;
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(port), "--script",
                            device.tempFile("wait \"NEXT\" 60000\n"
                                            "switch \"Charger\" on\n"
                                            "tap \"NEXT\"\n"
                                            "wait \"SUBMIT\" 10000\n"
                                            "tap \"SUBMIT\"\n")}));

  const auto log = station.finish(milliseconds(20'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Accelerometer Sensor#pass#%*",
                          "*%Hello#Barometer Sensor#pass#%*", "*%Hello#Battery#pass#%*",
                          "*%Hello#Gravity Sensor#pass#%*", "*%Hello#Gyroscope Sensor#pass#%*",
                          "*%Hello#Internal Memory#pass#%*", "*%Hello#Magnetometer Sensor#pass#%*",
                          "*%Hello#Orientation Sensor#pass#%*", "*%Hello#Processor#pass#%*",
                          "*%Hello#RAM#pass#%*", "*%Hello#SIM Card#pass#%*", "*%Hello#USB#pass#%*",
                          "*%Hello#Overall Grading#A#%*", "*%Hello#Charger#Yes#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
}

}  // namespace
}  // namespace dvz
