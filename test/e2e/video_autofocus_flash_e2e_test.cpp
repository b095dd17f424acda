// The rear camera's video, the autofocus and the flash light through the real executable on
// virtual time, with the station in a process of its own: the operator script
// resources/scripts/video-autofocus-flash.txt records and watches the clip, holds a QR code up to
// the back camera, switches the torch on and off, and the run ends after grading.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/scripted_run.h"

namespace dvz {
namespace {

using ::testing::HasSubstr;

TEST(VideoAutofocusFlashEndToEnd, TheRearVideoTheAutofocusAndTheFlashPassAndTheRunEnds) {
  const ScriptedRun run =
      runScripted("M_Camera Rear Video#M_Camera Autofocus#M_Flash Light#G_Overall Grading#",
                  "video-autofocus-flash");
  expectRunEnded(run, {"*%Hello#Camera Rear Video#Running#%*", "*%Hello#Camera Rear Video#pass#%*",
                       "*%Hello#Camera Autofocus#Running#%*", "*%Hello#Camera Autofocus#Pass#%*",
                       "*%Hello#Flash Light#Running#%*", "*%Hello#Flash Light#pass#%*",
                       "*%Hello#Overall Grading#A#%*", "*%Hello#AllTestDone#pass#%*"});
  // The operator saw the recording, its playback, the code being read and the torch's light.
  const std::string& console = run.console;
  EXPECT_THAT(console, HasSubstr("~ recording cam_video.mp4 from Back Camera ~\n"));
  EXPECT_THAT(console, HasSubstr("(video: cam_video.mp4 playing)\n"));
  EXPECT_THAT(console, HasSubstr("~ playing cam_video.mp4 ~\n"));
  EXPECT_THAT(console, HasSubstr("(image Autofocus_Pass)\n"));
  EXPECT_THAT(console, HasSubstr(", torch on\n"));
  EXPECT_THAT(run.output, HasSubstr("Video deleted successfully.\n"));
}

}  // namespace
}  // namespace dvz
