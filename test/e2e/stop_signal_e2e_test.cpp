// Ctrl-C, SIGTERM and SIGHUP through the real executable: the run ends as `quit` ends it, the
// simulated disk goes with it, and the status is the signal's conventional one.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/device_process.h"

namespace dvz {
namespace {

using std::chrono::milliseconds;
namespace fs = std::filesystem;

std::vector<std::string> entriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(StopSignalEndToEnd, EachStopSignalRemovesTheSimulatedDiskAndEndsWithItsStatus) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    // The process's temporary folder is one of this test's own, so that what it leaves is seen.
    char pattern[] = "/tmp/devize-signal-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path temporary = pattern;
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    DeviceProcess device;
    // The automatic phase's memory check makes the device's documents folder on its disk.
    const bool started = device.start(
        {"--virtual-time", "--port", std::to_string(DeviceProcess::freePort()), "--script",
         device.tempFile("wait \"Start Devizevivod\" 10000\ntap \"Start Devizevivod\"\n"
                         "wait \"Tap Manual Tests to proceed.\" 120000\n")});
    if (before) {
      ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    ASSERT_TRUE(started);
    ASSERT_TRUE(device.waitForStderr("Tap Manual Tests to proceed.", milliseconds(30'000)))
        << device.stderrText();
    const std::vector<std::string> disk = entriesOf(temporary);
    ASSERT_EQ(disk.size(), 1u);
    EXPECT_EQ(disk[0].rfind("devizevivod-disk-", 0), 0u) << disk[0];
    EXPECT_TRUE(fs::exists(temporary / disk[0] / "Documents"));

    ASSERT_EQ(::kill(device.pid(), signal), 0);
    EXPECT_EQ(device.wait(milliseconds(10'000)), 128 + signal) << device.stderrText();
    EXPECT_TRUE(entriesOf(temporary).empty()) << entriesOf(temporary).front();
    fs::remove_all(temporary);
  }
}

}  // namespace
}  // namespace dvz
