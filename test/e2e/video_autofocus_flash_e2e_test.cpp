// The rear camera's video, the autofocus and the flash light through the real executable on
// virtual time, with the station in a process of its own: the operator script
// resources/scripts/video-autofocus-flash.txt records and watches the clip, holds a QR code up to
// the back camera, switches the torch on and off, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"
#include "support/station_process.h"

namespace dvz {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(VideoAutofocusFlashEndToEnd, TheRearVideoTheAutofocusAndTheFlashPassAndTheRunEnds) {
  const int port = DeviceProcess::freePort();
  StationProcess station;
  ASSERT_TRUE(station.start(
      port, "M_Camera Rear Video#M_Camera Autofocus#M_Flash Light#G_Overall Grading#"));
  DeviceProcess device;
  ASSERT_TRUE(device.start(
      {"--virtual-time", "--port", std::to_string(port), "--script",
       std::string(DEVIZE_SOURCE_DIR) + "/resources/scripts/video-autofocus-flash.txt"}));

  const auto log = station.finish(std::chrono::milliseconds(30'000));
  ASSERT_TRUE(log) << device.stderrText();
  EXPECT_EQ(log->failure, "");
  EXPECT_TRUE(log->deviceClosed);
  EXPECT_THAT(log->messages,
              ElementsAre(getAllTestsMessage, "*%Hello#Camera Rear Video#Running#%*",
                          "*%Hello#Camera Rear Video#pass#%*",
                          "*%Hello#Camera Autofocus#Running#%*", "*%Hello#Camera Autofocus#Pass#%*",
                          "*%Hello#Flash Light#Running#%*", "*%Hello#Flash Light#pass#%*",
                          "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"))
      << device.stderrText();
  EXPECT_EQ(device.wait(std::chrono::milliseconds(5000)), 0) << device.stderrText();
  // The operator saw the recording, its playback, the code being read and the torch's light.
  const std::string console = device.stderrText();
  EXPECT_THAT(console, HasSubstr("~ recording cam_video.mp4 from Back Camera ~\n"));
  EXPECT_THAT(console, HasSubstr("(video: cam_video.mp4 playing)\n"));
  EXPECT_THAT(console, HasSubstr("~ playing cam_video.mp4 ~\n"));
  EXPECT_THAT(console, HasSubstr("(image Autofocus_Pass)\n"));
  EXPECT_THAT(console, HasSubstr(", torch on\n"));
  EXPECT_THAT(device.stdoutText(), HasSubstr("Video deleted successfully.\n"));
}

}  // namespace
}  // namespace dvz
