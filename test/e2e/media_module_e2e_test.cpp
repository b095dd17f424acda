// The media libraries are opened only when the device first needs them: a launch maps none of
// them, and an executable whose media module is missing says so at that first use, once, and
// goes on with what it has.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/device_process.h"
#include "support/station_process.h"
#include "support/temp_file.h"

namespace dvz {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The libraries of the process `pid` whose names hold any of `names`.
std::vector<std::string> mappedLibraries(int pid, const std::vector<std::string>& names) {
  std::vector<std::string> found;
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    for (const std::string& name : names) {
      if (line.find(name) != std::string::npos &&
          std::find(found.begin(), found.end(), name) == found.end()) {
        found.push_back(name);
      }
    }
  }
  return found;
}

const std::vector<std::string> kMediaLibraries = {"libavcodec", "libavformat", "libswscale",
                                                  "libcairo",   "libjpeg",     "libqrencode",
                                                  "libzbar",    "libdevize_media"};

TEST(MediaModuleEndToEnd, ALaunchMapsNoMediaLibrary) {
  DeviceProcess device;
  ASSERT_TRUE(device.start({"--port", std::to_string(DeviceProcess::freePort())}));
  ASSERT_TRUE(device.waitForStderr("[Start Devizevivod]", std::chrono::milliseconds(15000)))
      << device.stderrText();
  EXPECT_EQ(mappedLibraries(device.pid(), kMediaLibraries), std::vector<std::string>{});
  device.typeLine("quit");
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), std::optional<int>(0));
}

TEST(MediaModuleEndToEnd, WithoutTheModuleTheFirstPlayerSaysWhyOnceAndTheRunGoesOn) {
  // The executable alone, in a folder of its own.
  char folder[] = "/tmp/devize-no-module-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const fs::path copy = fs::path(folder) / "devizevivod";
  fs::copy_file(DEVIZE_EXECUTABLE, copy);

  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(port, "M_Earpiece#M_Earpiece#G_Overall Grading#"));
  DeviceProcess device;
  device.useExecutable(copy.string());
  std::string script = "wait \"Manual Tests\" 20000\ntap \"Manual Tests\"\n";
  for (int i = 0; i < 2; ++i) {
    script +=
        "wait \"Tap the icon to start Earpiece test\"\ntap \"Earpiece\"\n"
        "wait \"Is earpiece working?\" 10000\ntap \"Yes\"\n";
  }
  script += "wait \"NEXT\" 10000\npick \"Overall Grading\" \"A\"\ntap \"NEXT\"\n"
            "wait \"SUBMIT\" 10000\ntap \"SUBMIT\"\n";
  ASSERT_TRUE(device.start({"--virtual-time", "--port", std::to_string(port), "--script",
                            device.tempFile(script)}));
  const auto heard = station.finish(std::chrono::milliseconds(30'000));
  const auto status = device.wait(std::chrono::milliseconds(5000));
  const std::string console = device.stderrText();
  fs::remove_all(folder);

  const std::string why = "devizevivod: cannot load the media module " + copy.parent_path().string() +
                          "/libdevize_media.so: ";
  EXPECT_THAT(console, HasSubstr(why));
  EXPECT_EQ(console.find(why), console.rfind(why)) << "said once";
  // The application prints the player's failure as it prints any, and the operator's verdicts
  // still count.
  ASSERT_TRUE(heard) << console;
  EXPECT_THAT(heard->messages, ::testing::Contains("*%Hello#Earpiece#pass#%*"));
  EXPECT_EQ(heard->messages.back(), "*%Hello#AllTestDone#pass#%*");
  EXPECT_EQ(status, std::optional<int>(0)) << console;
}

}  // namespace
}  // namespace dvz
