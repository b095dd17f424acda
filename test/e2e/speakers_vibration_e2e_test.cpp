// The loudspeaker, earpiece, vibration and earphone-socket tests through the real executable on
// virtual time, with the station in a process of its own: the operator script
// resources/scripts/speakers-vibration.txt listens, feels the vibration twice, plugs an earphone in
// and out and answers the prompts, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(SpeakersVibrationEndToEnd, TheFourTestsPassAndTheRunEnds) {
  const ScriptedRun run =
      runScripted("M_Loud Speaker#M_Earpiece#M_Vibration#M_Earphone Socket#G_Overall Grading#",
                  "speakers-vibration");
  expectRunEnded(run, {"*%Hello#Loud Speaker#Running#%*", "*%Hello#Loud Speaker#pass#%*",
                       "*%Hello#Earpiece#Running#%*", "*%Hello#Earpiece#pass#%*",
                       "*%Hello#Vibration#Running#%*", "*%Hello#Vibration#pass#%*",
                       "*%Hello#Earphone Socket#Running#%*", "*%Hello#Earphone Socket#pass#%*",
                       "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator heard the speaker and the receiver, felt the vibration and saw the plug changes.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("~ playing Audio test.mp3 on Speaker ~\n"));
  EXPECT_THAT(console, HasSubstr("~ playing Audio test.mp3 on Receiver ~\n"));
  EXPECT_THAT(console, HasSubstr("~ vibrating ~\n"));
  EXPECT_THAT(console, HasSubstr("Earphone is plugged in"));
  EXPECT_THAT(console, HasSubstr("Earphone is plugged out"));
}

}  // namespace
}  // namespace dvz
