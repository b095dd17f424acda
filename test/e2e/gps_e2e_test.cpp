// The GPS test through the real executable on real time, with the shipped scripts: a station sends
// "M_GPS#G_Overall Grading#", the operator works the test and the grading, and the run ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/app_fixture.h"
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

struct GPSRun {
  const char* label;
  const char* device;  // a profile in resources/devices, or "" for the built-in one
  const char* script;  // in resources/scripts
};

void PrintTo(const GPSRun& run, std::ostream* os) { *os << run.label; }

class GPSEndToEnd : public ::testing::TestWithParam<GPSRun> {
 protected:
  DeviceProcess device_;
  Station station_;
};

TEST_P(GPSEndToEnd, TheRunPassesGPSAndEndsAfterGrading) {
  const GPSRun& run = GetParam();
  const std::string resources = std::string(DEVIZE_SOURCE_DIR) + "/resources/";
  const int port = DeviceProcess::freePort();
  std::vector<std::string> arguments = {"--port", std::to_string(port), "--script",
                                        resources + "scripts/" + run.script + ".txt"};
  if (*run.device) {
    arguments.push_back("--device");
    arguments.push_back(resources + "devices/" + run.device + ".json");
  }
  ASSERT_TRUE(device_.start(arguments));
  ASSERT_TRUE(station_.handOverList(port, "M_GPS#G_Overall Grading#", milliseconds(5000)));

  const std::vector<std::string> messages = station_.messagesUntilClosed(milliseconds(20000));
  EXPECT_TRUE(station_.deviceClosed()) << device_.stderrText();
  EXPECT_THAT(messages, ElementsAre("*%Hello#GPS#Running#%*", "*%Hello#GPS#pass#%*",
                                    "*%Hello#Overall Grading#A+#%*", "*%Hello#AllTestDone#pass#%*"))
      << device_.stderrText();
  EXPECT_EQ(device_.wait(milliseconds(3000)), 0) << device_.stderrText();
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GPSEndToEnd,
    ::testing::Values(GPSRun{"with a fix", "", "gps-fix"},
                      GPSRun{"services switched on in the settings", "location-off",
                             "gps-services-off"}),
    [](const auto& paramInfo) { return apptest::caseName(paramInfo.param.label); });

}  // namespace
}  // namespace dvz
