// The volume keys, home and lock key and mute switch tests through the real executable on virtual
// time, with the station in a process of its own: the operator script resources/scripts/buttons.txt
// presses both volume keys, takes a screenshot with the key pair, flips the ring/silent switch and
// answers the prompts, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(ButtonsEndToEnd, TheThreeTestsPassAndTheRunEnds) {
  const ScriptedRun run =
      runScripted("M_Volume Keys#M_Home and Lock Key#M_Mute Switch#G_Overall Grading#", "buttons");
  expectRunEnded(run, {"*%Hello#Volume Keys#Running#%*", "*%Hello#Volume Keys#Pass#%*",
                       "*%Hello#Home and Lock Key#Running#%*", "*%Hello#Home and Lock Key#pass#%*",
                       "*%Hello#Mute Switch#Running#%*", "*%Hello#Mute Switch#pass#%*",
                       "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw the volume step and the switch move below the screen.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("sound: volume 0.56, mute switch off\n"));
  EXPECT_THAT(console, HasSubstr("sound: volume 0.50, mute switch on\n"));
}

}  // namespace
}  // namespace dvz
