// The Battery Drain test through the real executable on virtual time, with the station in a
// process of its own: the station sends "M_Battery Drain#M_Vibration#G_Overall Grading#", the
// operator script resources/scripts/battery-drain.txt pulls the charging cable, starts the
// ten-minute run and grades the device; the run passes, the Vibration after it never runs, and
// the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(BatteryDrainEndToEnd, TheRunUnderLoadPassesAndGradingEndsTheRun) {
  const ScriptedRun run =
      runScripted("M_Battery Drain#M_Vibration#G_Overall Grading#", "battery-drain");
  expectRunEnded(run, {"*%Hello#Battery Drain#Running#%*", "*%Hello#Battery Drain#pass#%*",
                       "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw the cable alert, the countdown, the loads and the battery going down; the
  // log heard the device warm up.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("| Unplug Cable"));
  EXPECT_THAT(console, HasSubstr("00:09:59\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 1.00, torch on, processor load running\n"));
  EXPECT_THAT(console, HasSubstr("battery: 80%, unplugged, thermal nominal\n"));
  EXPECT_THAT(console, HasSubstr("00:00:01\n"));
  EXPECT_THAT(run.output, HasSubstr("Thermal state:- 1\n"));
}

}  // namespace
}  // namespace dvz
