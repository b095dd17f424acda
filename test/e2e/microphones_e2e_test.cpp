// The microphone tests through the real executable on virtual time, with the station in a process
// of its own: the station sends the list, the operator script resources/scripts/microphones.txt
// records the primary microphone, plugs a headset in, records and plays back its microphone and
// answers the prompts, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(MicrophonesEndToEnd, TheMicrophoneAndTheHeadsetsPassAndTheRunEnds) {
  const ScriptedRun run =
      runScripted("M_Microphone#M_Microphone Headset#G_Overall Grading#", "microphones");
  expectRunEnded(run,
                 {"*%Hello#Microphone#Running#%*", "*%Hello#Microphone#pass#%*",
                  "*%Hello#Microphone Headset#Running#%*", "*%Hello#Microphone Headset#pass#%*",
                  "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw what the device recorded and played, and where.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("~ recording Micrecording.m4a from Bottom ~\n"));
  EXPECT_THAT(console, HasSubstr("~ playing MicTest.mp3 on Speaker ~\n"));
  EXPECT_THAT(console,
              HasSubstr("~ recording headphone_recording.m4a from Headset Microphone ~\n"));
  EXPECT_THAT(console, HasSubstr("~ playing headphone_recording.m4a on Headphones ~\n"));
}

}  // namespace
}  // namespace dvz
