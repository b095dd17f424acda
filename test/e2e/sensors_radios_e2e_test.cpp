// The radio and sensor tests through the real executable on virtual time, with the station in a
// process of its own: the station sends the list, the operator script
// resources/scripts/sensors-radios-tests.txt works through Wi-Fi (by way of its settings),
// Carrier Signal, Auto Rotation, Proximity Sensor, Light Sensor and NFC on a phone that still
// names its carrier, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(SensorsRadiosEndToEnd, TheSixTestsRunToTheEndOfTheRun) {
  const ScriptedRun run = runScripted(
      "M_WiFi#M_Carrier Signal#M_Auto Rotation#M_Proximity Sensor#M_Light Sensor#M_NFC#"
      "G_Overall Grading#",
      "sensors-radios-tests", "iphone-xs");
  expectRunEnded(
      run, {"*%Hello#WiFi#Running#%*", "*%Hello#WiFi#pass#%*", "*%Hello#Carrier Signal#Running#%*",
            "*%Hello#Carrier Signal#pass#%*", "*%Hello#Auto Rotation#Running#%*",
            "*%Hello#Auto Rotation#pass#%*", "*%Hello#Proximity Sensor#Running#%*",
            "*%Hello#Proximity Sensor#Pass#%*", "*%Hello#Light Sensor#Running#%*",
            "*%Hello#Light Sensor#pass#%*", "*%Hello#NFC#Running#%*", "*%Hello#NFC#Pass#%*",
            "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw the Wi-Fi settings, the carrier's rows, the reader sheet and the lamp's
  // brightness.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("Settings page App-Prefs:root=WIFI\n"));
  EXPECT_THAT(console, HasSubstr("Signal type:"));
  EXPECT_THAT(console, HasSubstr("3G"));
  EXPECT_THAT(console, HasSubstr("NFC reader sheet: Place the NFC Tag\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 0.80"));
}

}  // namespace
}  // namespace dvz
