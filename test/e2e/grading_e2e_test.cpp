// The end of a run through the real executable on real time: the grading screen, the results
// screen and the process's own exit once the final message has reached the station.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

class GradingEndToEnd : public ::testing::Test {
 protected:
  DeviceProcess device_;
  Station station_;
};

TEST_F(GradingEndToEnd, TheStationHearsTheGradesAndAllTestDoneAndTheProcessEndsWithStatusZero) {
  const int port = DeviceProcess::freePort();
  ASSERT_TRUE(device_.start({"--port", std::to_string(port), "--script",
                             device_.tempFile("wait \"NEXT\" 20000\n"
                                         "switch \"Charger\" on\n"
                                         "pick \"Overall Grading\" \"A+\"\n"
                                         "tap \"NEXT\"\n"
                                         "wait \"SUBMIT\" 10000\n"
                                         "tap \"SUBMIT\"\n")}));
  ASSERT_TRUE(station_.handOverList(port, "G_Charger#G_Overall Grading#", milliseconds(5000)));

  // Everything the run sends until the device closes the link by ending.
  const std::vector<std::string> messages = station_.messagesUntilClosed(milliseconds(20000));
  EXPECT_TRUE(station_.deviceClosed()) << device_.stderrText();
  EXPECT_THAT(messages, ElementsAre("*%Hello#Overall Grading#A+#%*", "*%Hello#Charger#Yes#%*",
                                    "*%Hello#AllTestDone#pass#%*"))
      << device_.stderrText();
  EXPECT_EQ(device_.wait(milliseconds(3000)), 0);
}

}  // namespace
}  // namespace dvz
