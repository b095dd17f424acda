// The display tests through the real executable on virtual time, with the station in a process of
// its own: the station sends the list, the operator script resources/scripts/display-tests.txt
// taps, waits and pinches through Dead Pixel, LCD Backlight, Pinch Zoom and Screen Damage, and the
// run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(DisplayEndToEnd, TheFourDisplayTestsRunToTheEndOfTheRun) {
  const ScriptedRun run =
      runScripted("M_Dead Pixel#M_LCD Backlight#M_Pinch Zoom#M_Screen Damage#G_Overall Grading#",
                  "display-tests");
  expectRunEnded(run, {"*%Hello#Dead Pixel#Running#%*", "*%Hello#Dead Pixel#pass#%*",
                       "*%Hello#LCD Backlight#Running#%*", "*%Hello#LCD Backlight#pass#%*",
                       "*%Hello#Pinch Zoom#Running#%*", "*%Hello#Pinch Zoom#Pass#%*",
                       "*%Hello#Screen Damage#Running#%*", "*%Hello#Screen Damage#pass#%*",
                       "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw the colours fill the screen and the backlight change.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("screen filled with gray\n"));
  EXPECT_THAT(console,
              HasSubstr("device: brightness 0.50, status bar hidden, home indicator hidden\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 1.00\n"));
}

}  // namespace
}  // namespace dvz
