// Operator commands through the real executable on the virtual clock: a system alert over the
// start screen, then the start button taken by its place among the buttons alike.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/device_process.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

TEST(OperatorEndToEnd, AnInterruptMakesTheApplicationResignAndBecomeActiveInTheForeground) {
  DeviceProcess device;
  const std::string script =
      "wait \"Start Devizevivod\" 20000\n"
      "interrupt 800\n"
      "tap \"Start Devizevivod\" 1\n"
      "wait \"Gyroscope Sensor\" 20000\n"
      "quit\n";
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(DeviceProcess::freePort()),
                            "--script", device.tempFile(script)}));
  // A command of the script that fails ends the run with status 1.
  ASSERT_EQ(device.wait(milliseconds(30'000)), 0) << device.stderrText();
  // Becoming active again runs the runner's own checks; the application never left the screen.
  const std::vector<std::string> lines = device.stdoutLines();
  ASSERT_GE(lines.size(), 6u) << device.stdoutText();
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              ElementsAre("applicationDidBecomeActive", "AppDidBecomeActive in view controller",
                          "applicationWillResignActive", "AppWillResignActive",
                          "applicationDidBecomeActive", "AppDidBecomeActive in view controller"));
  EXPECT_THAT(lines, Not(Contains("applicationDidEnterBackground")));
  EXPECT_EQ(lines.back(), "applicationWillTerminate");
}

}  // namespace
}  // namespace dvz
