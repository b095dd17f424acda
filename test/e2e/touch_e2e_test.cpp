// The three touch tests through the real executable on virtual time, with the station in a process
// of its own: an iPhone X, the station's list, and the operator script
// resources/scripts/touch-tests.txt, which sweeps the grid, lays two fingers down and presses the
// circle at full force; the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(TouchEndToEnd, SweepFingersAndPressPassTheTouchTestsAndTheRunEndsAfterGrading) {
  const ScriptedRun run = runScripted(
      "M_Screen Touch#M_Multitouch#M_Force Touch#G_Overall Grading#", "touch-tests", "iphone-x");
  expectRunEnded(run, {"*%Hello#Screen Touch#Running#%*", "*%Hello#Screen Touch#pass#%*",
                       "*%Hello#Multitouch#Running#%*", "*%Hello#Multitouch#pass#%*",
                       "*%Hello#Force Touch#Running#%*", "*%Hello#Force Touch#Pass#%*",
                       "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw the grid empty out and a spot under each finger.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("[0 of 50 tiles to clear]\n"));
  EXPECT_THAT(console, HasSubstr("(spot 100 pt at 125, 406)\n(spot 100 pt at 250, 406)\n"));
}

}  // namespace
}  // namespace dvz
