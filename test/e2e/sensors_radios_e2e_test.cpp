// The radio and sensor tests through the real executable on virtual time, with the station in a
// process of its own: the station sends the list, the operator script
// resources/scripts/sensors-radios-tests.txt works through Wi-Fi (by way of its settings),
// Carrier Signal, Auto Rotation, Proximity Sensor, Light Sensor and NFC on a phone that still
// names its carrier, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(SensorsRadiosEndToEnd, TheSixTestsRunToTheEndOfTheRun) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(port,
                            "M_WiFi#M_Carrier Signal#M_Auto Rotation#M_Proximity Sensor#"
                            "M_Light Sensor#M_NFC#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start(
      {"--virtual-time", "--port", std::to_string(port), "--device",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/iphone-xs.json", "--script",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/sensors-radios-tests.txt"}));

  const auto log = station.finish(milliseconds(30'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#WiFi#Running#%*", "*%Hello#WiFi#pass#%*",
                          "*%Hello#Carrier Signal#Running#%*", "*%Hello#Carrier Signal#pass#%*",
                          "*%Hello#Auto Rotation#Running#%*", "*%Hello#Auto Rotation#pass#%*",
                          "*%Hello#Proximity Sensor#Running#%*",
                          "*%Hello#Proximity Sensor#Pass#%*", "*%Hello#Light Sensor#Running#%*",
                          "*%Hello#Light Sensor#pass#%*", "*%Hello#NFC#Running#%*",
                          "*%Hello#NFC#Pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw the Wi-Fi settings, the carrier's rows, the reader sheet and the lamp's
  // brightness.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("Settings page App-Prefs:root=WIFI\n"));
  EXPECT_THAT(console, HasSubstr("Signal type:"));
  EXPECT_THAT(console, HasSubstr("3G"));
  EXPECT_THAT(console, HasSubstr("NFC reader sheet: Place the NFC Tag\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 0.80"));
}

}  // namespace
}  // namespace dvz
