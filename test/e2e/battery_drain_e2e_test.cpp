// The Battery Drain test through the real executable on virtual time, with the station in a
// process of its own: the station sends "M_Battery Drain#M_Vibration#G_Overall Grading#", the
// operator script resources/scripts/battery-drain.txt pulls the charging cable, starts the
// ten-minute run and grades the device; the run passes, the Vibration after it never runs, and
// the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(BatteryDrainEndToEnd, TheRunUnderLoadPassesAndGradingEndsTheRun) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(port, "M_Battery Drain#M_Vibration#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start(
      {"--virtual-time", "--port", std::to_string(port), "--script",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/battery-drain.txt"}));

  const auto log = station.finish(milliseconds(30'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Battery Drain#Running#%*",
                          "*%Hello#Battery Drain#pass#%*", "*%Hello#Overall Grading#A#%*",
                          "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw the cable alert, the countdown, the loads and the battery going down; the
  // log heard the device warm up.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("| Unplug Cable"));
  EXPECT_THAT(console, HasSubstr("00:09:59\n"));
  EXPECT_THAT(console, HasSubstr("device: brightness 1.00, torch on, processor load running\n"));
  EXPECT_THAT(console, HasSubstr("battery: 80%, unplugged, thermal nominal\n"));
  EXPECT_THAT(console, HasSubstr("00:00:01\n"));
  EXPECT_THAT(device.stdoutText(), HasSubstr("Thermal state:- 1\n"));
}

}  // namespace
}  // namespace dvz
