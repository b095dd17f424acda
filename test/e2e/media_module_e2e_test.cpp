// The media libraries are opened only when the device first needs them: a launch maps none of
// them, and an executable whose media module is missing says so at that first use, once, and
// goes on with what it has. Media files are written on the device's disk: a full one refuses them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/device_process.h"
#include "support/station_process.h"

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

struct ExecutableRun {
  std::optional<StationLog> station;
  std::optional<int> status;
  std::string console;  // the operator's
  std::string output;   // the application's
};

// The executable at `executable` on virtual time with the operator's `script`, while a station
// process hands it `list`.
ExecutableRun runWith(const std::string& executable, const std::string& list, const std::string& script) {
  const int port = DeviceProcess::freePort();
  ExecutableRun run;
  StationProcess station;
  if (!station.start(port, list)) return run;
  DeviceProcess device;
  device.useExecutable(executable);
  if (!device.start({"--virtual-time", "--port", std::to_string(port), "--script",
                     device.tempFile(script)})) {
    return run;
  }
  run.station = station.finish(std::chrono::milliseconds(30'000));
  run.status = device.wait(std::chrono::milliseconds(5000));
  run.console = device.stderrText();
  run.output = device.stdoutText();
  return run;
}

const char* const kGrading =
    "wait \"NEXT\" 10000\npick \"Overall Grading\" \"A\"\ntap \"NEXT\"\n"
    "wait \"SUBMIT\" 10000\ntap \"SUBMIT\"\n";

TEST(MediaModuleEndToEnd, WithoutTheModuleTheFirstPlayerSaysWhyOnceAndTheRunGoesOn) {
  // The executable alone, in a folder of its own.
  char folder[] = "/tmp/devize-no-module-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const fs::path copy = fs::path(folder) / "devizevivod";
  fs::copy_file(DEVIZE_EXECUTABLE, copy);
  std::string script = "wait \"Manual Tests\" 20000\ntap \"Manual Tests\"\n";
  for (int i = 0; i < 2; ++i) {
    script +=
        "wait \"Tap the icon to start Earpiece test\"\ntap \"Earpiece\"\n"
        "wait \"Is earpiece working?\" 10000\ntap \"Yes\"\n";
  }
  const ExecutableRun run = runWith(copy.string(), "M_Earpiece#M_Earpiece#G_Overall Grading#",
                          script + kGrading);
  fs::remove_all(folder);

  const std::string why = "devizevivod: cannot load the media module " +
                          copy.parent_path().string() + "/libdevize_media.so: ";
  EXPECT_THAT(run.console, HasSubstr(why));
  EXPECT_EQ(run.console.find(why), run.console.rfind(why)) << "said once";
  // The operator's verdicts still count.
  ASSERT_TRUE(run.station) << run.console;
  EXPECT_THAT(run.station->messages, ::testing::Contains("*%Hello#Earpiece#pass#%*"));
  EXPECT_EQ(run.station->messages.back(), "*%Hello#AllTestDone#pass#%*");
  EXPECT_EQ(run.status, std::optional<int>(0)) << run.console;
}

TEST(MediaModuleEndToEnd, OnAFullDiskTheVideoCannotBeRecordedAndSaysWhy) {
  const ExecutableRun run = runWith(DEVIZE_EXECUTABLE, "M_Camera Rear Video#G_Overall Grading#",
                          "wait \"Manual Tests\" 20000\ntap \"Manual Tests\"\n"
                          "wait \"(live preview: Back Camera)\" 5000\ndisk full\ntap \"Start\"\n"
                          "wait \"Is rear camera video working?\" 20000\ntap \"No\"\n" +
                              std::string(kGrading));
  // The movie output's own error, as the application prints it; no clip is left to play.
  EXPECT_THAT(run.output, HasSubstr("Cannot Record: there is not enough available space to "
                                    "continue the file writing\n"));
  EXPECT_THAT(run.console, ::testing::Not(HasSubstr("~ recording cam_video.mp4")));
  ASSERT_TRUE(run.station) << run.console;
  EXPECT_THAT(run.station->messages, ::testing::Contains("*%Hello#Camera Rear Video#fail#%*"));
  EXPECT_EQ(run.status, std::optional<int>(0)) << run.console;
}

}  // namespace
}  // namespace dvz
