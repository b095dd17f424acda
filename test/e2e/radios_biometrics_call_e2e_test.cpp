// Bluetooth, Face ID and Live Call through the real executable on virtual time, with the station
// in a process of its own: the station sends the list with a Live Call number written as people
// write it, the operator script resources/scripts/radios-biometrics-call.txt turns Bluetooth on
// and enrols a face in the settings, shows the face, takes the call and comes back, and the run
// ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(RadiosBiometricsCallEndToEnd, TheThreeTestsRunToTheEndOfTheRun) {
  const ScriptedRun run = runScripted(
      "M_Bluetooth#M_Fingerprint Sensor#M_Live Call@+1 (555) 010-0199#G_Overall Grading#",
      "radios-biometrics-call");
  expectRunEnded(run,
                 {"*%Hello#Bluetooth#Running#%*", "*%Hello#Bluetooth#pass#%*",
                  "*%Hello#Fingerprint Sensor#Running#%*", "*%Hello#Fingerprint Sensor#Pass#%*",
                  "*%Hello#Live Call#Running#%*", "*%Hello#Live Call#pass#%*",
                  "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw both settings pages, the Face ID sheet and the call to the plain number.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("Settings page App-Prefs:root=Bluetooth\n"));
  EXPECT_THAT(console, HasSubstr("Settings page App-Prefs:root=TOUCHID_PASSCODE\n"));
  EXPECT_THAT(
      console,
      HasSubstr("Face ID sheet: Kindly provide the face id which is saved in this device\n"));
  EXPECT_THAT(console, HasSubstr("Calling +15550100199\n"));
}

}  // namespace
}  // namespace dvz
