// Whole runs through the real executable on real time: a station sends the list, an operator script
// works the screens, and the station reads every message the run sends.
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;

class RunEndToEnd : public ::testing::Test {
 protected:
  // Starts the device with the script, connects the station and hands it `list`.
  void startRun(const std::string& script, const std::string& list) {
    port_ = DeviceProcess::freePort();
    ASSERT_TRUE(device_.start({"--port", std::to_string(port_), "--device",
                               std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/default.json",
                               "--script", device_.tempFile(script)}));
    ASSERT_TRUE(station_.connect(port_, milliseconds(2000)));
    ASSERT_EQ(station_.readMessage(milliseconds(3000)), getAllTestsMessage);
    ASSERT_TRUE(station_.sendFrame(testListFrameType, 0,
                                   std::vector<std::uint8_t>(list.begin(), list.end())));
  }

  // Every message until the station has heard nothing for `quietMs`.
  std::vector<std::string> messagesUntilQuiet(std::int64_t quietMs) {
    std::vector<std::string> messages;
    while (auto message = station_.readMessage(milliseconds(quietMs))) messages.push_back(*message);
    return messages;
  }

  DeviceProcess device_;
  Station station_;
  int port_ = 0;
};

TEST_F(RunEndToEnd, AManualListWhoseNamesNoTestCarriesStopsAfterManualTests) {
  startRun("wait \"Manual Tests\" 20000\nsleep 300\ntap \"Manual Tests\"\n", "M_Unknown Test#M_Other#");
  ASSERT_TRUE(device_.waitForStdoutLine("Decoded String: M_Unknown Test#M_Other#", milliseconds(3000)));
  ASSERT_TRUE(device_.waitForStderr("[Manual Tests]", milliseconds(15000)));
  EXPECT_TRUE(messagesUntilQuiet(1500).empty());
  EXPECT_TRUE(device_.running());

  station_.close();
  EXPECT_TRUE(device_.waitForStdoutLine("Connection: false", milliseconds(3000)));
  EXPECT_FALSE(device_.wait(milliseconds(300)));
}

}  // namespace
}  // namespace dvz
