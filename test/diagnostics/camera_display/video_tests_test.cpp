// Camera Front Video and Camera Rear Video through the runner: the access table, the preview
// page, "Start", five seconds recorded into a real movie, its playback, the prompt at 10.5 s and
// the audio session given up after it, on the virtual clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "diagnostics/camera_display/camera_fixture.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/movie_file_output.h"
#include "platform/device/simulated_device.h"
#include "platform/foundation/console.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/foundation/file_manager.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/player.h"
#include "platform/media/player_hardware.h"
#include "platform/media/video_file.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

struct VideoTest {
  const char* name;
  const char* pageTitle;
  const char* question;
  const char* cameraName;
};

const VideoTest kVideoTests[] = {
    {"Camera Front Video", "Camera (Front Video)", "Is front camera video working?",
     "Front Camera"},
    {"Camera Rear Video", "Camera (Rear Video)", "Is rear camera video working?", "Back Camera"},
};

std::string msg(const std::string& name, const std::string& word) {
  return "*%Hello#" + name + "#" + word + "#%*";
}

std::string clipPath() { return NSTemporaryDirectory() + "cam_video.mp4"; }

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

class VideoCameraTest : public CameraTestFixture {
 protected:
  AudioHardware& audio() { return simulatedHardware<AudioHardware>(); }
  void startTest(const VideoTest& test, const std::string& rest = "G_Overall Grading#") {
    ASSERT_TRUE(startManual("M_" + std::string(test.name) + "#" + rest));
  }
  bool screenShows(const std::string& text) const {
    return screen().find(text) != std::string::npos;
  }
  std::vector<std::string> audioCallsSince(std::size_t from) {
    return {audio().calls.begin() + static_cast<std::ptrdiff_t>(from), audio().calls.end()};
  }
};

class EachVideoTest : public VideoCameraTest, public ::testing::WithParamInterface<VideoTest> {};

// The whole course of one capture, at the times the test keeps.
TEST_P(EachVideoTest, RecordsFiveSecondsPlaysThemBackAndAsksAtTenAndAHalfSeconds) {
  const VideoTest& test = GetParam();
  startTest(test);
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "Running")});

  ASSERT_TRUE(pageShown());
  EXPECT_EQ(title(), test.pageTitle);
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Start"}));
  EXPECT_TRUE(screenShows(std::string("(live preview: ") + test.cameraName + ")")) << screen();
  ASSERT_EQ(runner->CameraSession->inputs().size(), 2u);  // the camera and the microphone
  EXPECT_EQ(runner->CameraSession->outputs(),
            (std::vector<std::shared_ptr<AVCaptureOutput>>{runner->video_output}));
  EXPECT_EQ(runner->CameraSession->sessionPreset, AVCaptureSessionPresetHigh);
  EXPECT_EQ(runner->video_output->connectionWithMediaType(AVMediaTypeVideo)
                ->preferredVideoStabilizationMode,
            AVCaptureVideoStabilizationMode::Auto);

  op("tap \"Start\"");
  EXPECT_TRUE(pageButtons().empty());
  EXPECT_TRUE(screenShows("Recording...")) << screen();
  EXPECT_TRUE(screenShows(std::string("~ recording cam_video.mp4 from ") + test.cameraName + " ~"))
      << screen();
  EXPECT_TRUE(fileExists(clipPath()));

  advance(4999);
  EXPECT_FALSE(screenShows("Playing..."));
  EXPECT_TRUE(runner->video_output->isRecording());
  const std::size_t callsBefore = audio().calls.size();
  advance(1);
  EXPECT_TRUE(screenShows("Playing...")) << screen();
  EXPECT_TRUE(screenShows("(video: cam_video.mp4 playing)")) << screen();
  EXPECT_TRUE(screenShows("~ playing cam_video.mp4 ~")) << screen();
  EXPECT_FALSE(screenShows("~ recording")) << screen();
  EXPECT_EQ(audioCallsSince(callsBefore),
            std::vector<std::string>{"setCategory " + AVAudioSessionCategoryPlayback});
  // The session gave its data up: stopped, without the microphone and the movie output.
  EXPECT_FALSE(runner->CameraSession->isRunning());
  EXPECT_TRUE(runner->CameraSession->inputs().empty());
  EXPECT_TRUE(runner->CameraSession->outputs().empty());
  // What plays is the real movie just recorded: five seconds of the camera with its sound.
  ASSERT_NE(runner->playerItem, nullptr);
  EXPECT_EQ(runner->playerItem->status(), AVPlayerItemStatus::ReadyToPlay);
  EXPECT_EQ(runner->playerItem->frameCount(), 5 * kMovieFramesPerSecond);
  EXPECT_TRUE(runner->playerItem->hasSound());
  const auto& played = simulatedHardware<PlayerHardware>().playbacks;
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].path, clipPath());

  Console::clear();
  advance(5499);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_TRUE(fileExists(clipPath()));
  advance(1);
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, test.pageTitle);
  EXPECT_EQ(alert->message, test.question);
  EXPECT_FALSE(pageShown());
  EXPECT_FALSE(fileExists(clipPath()));
  EXPECT_TRUE(Console::contains("Video deleted successfully."));
  EXPECT_FALSE(screenShows("~ playing")) << screen();
  EXPECT_FALSE(runner->Countlabelinfo->superview());

  // The audio session is given up 200 ms after the prompt.
  const std::size_t callsAtPrompt = audio().calls.size();
  advance(199);
  EXPECT_EQ(audio().calls.size(), callsAtPrompt);
  advance(1);
  EXPECT_EQ(audioCallsSince(callsAtPrompt), std::vector<std::string>{"setActive false"});
  EXPECT_FALSE(AVAudioSession::sharedInstance()->isActive());

  EXPECT_TRUE(messages().empty());
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "pass")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Pass"});
}

// The movie holds what the camera saw: its test card, frame after frame.
TEST_P(EachVideoTest, TheRecordedMovieShowsTheCamerasTestCard) {
  const VideoTest& test = GetParam();
  startTest(test);
  op("tap \"Start\"");
  advance(5000);
  std::string error;
  const auto movie = readVideoFile(clipPath(), &error);
  ASSERT_TRUE(movie) << error;
  EXPECT_EQ(movie->width, 640);
  EXPECT_EQ(movie->height, 480);
  EXPECT_EQ(movie->frameCount, 5 * kMovieFramesPerSecond);
  EXPECT_NEAR(movie->durationSeconds, 5.0, 0.1);
  // The yellow bar (the second of eight) and the black one (the last), as the encoder keeps them.
  const std::uint8_t* yellow = movie->lastFrame.pixel(120, 40);
  EXPECT_GT(yellow[0], 200);
  EXPECT_GT(yellow[1], 200);
  EXPECT_LT(yellow[2], 60);
  const std::uint8_t* black = movie->firstFrame.pixel(600, 40);
  EXPECT_LT(black[0] + black[1] + black[2], 90);
}

TEST_P(EachVideoTest, SkipBeforeStartRecordsThenSendsAndWritesNoFile) {
  const VideoTest& test = GetParam();
  startTest(test, "M_Camera Front#G_Overall Grading#");
  messages();
  const std::size_t callsBefore = audio().calls.size();
  op("tap \"Skip\"");
  EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Skip"});
  EXPECT_EQ(messages(),
            (std::vector<std::string>{msg(test.name, "Skip"), msg("Camera Front", "Running")}));
  EXPECT_FALSE(fileExists(clipPath()));
  EXPECT_EQ(audioCallsSince(callsBefore),
            (std::vector<std::string>{"setCategory " + AVAudioSessionCategoryPlayback,
                                      "setActive false"}));
  // The next test's page has its own buttons only; the session holds the photo test's camera.
  EXPECT_EQ(title(), "Camera (Front)");
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Capture"}));
  EXPECT_EQ(runner->CameraSession->inputs().size(), 1u);
}

TEST_P(EachVideoTest, RetryShowsThePreviewAgainAndRecordsANewClipUnderTheSameName) {
  const VideoTest& test = GetParam();
  startTest(test);
  op("tap \"Start\"");
  advance(10500);
  messages();
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "Running")});
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Start"}));
  EXPECT_TRUE(runner->CameraSession->isRunning());
  op("tap \"Start\"");
  advance(5000);
  EXPECT_EQ(runner->playerItem->status(), AVPlayerItemStatus::ReadyToPlay);
  ASSERT_EQ(simulatedHardware<CaptureHardware>().movieRecordings.size(), 2u);
  EXPECT_TRUE(simulatedHardware<CaptureHardware>().movieRecordings[1].written);
  advance(5500);
  op("tap \"No\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "fail")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Fail"});
}

std::string videoName(const ::testing::TestParamInfo<VideoTest>& p) {
  return caseName(p.param.name);
}

INSTANTIATE_TEST_SUITE_P(FrontAndRear, EachVideoTest, ::testing::ValuesIn(kVideoTests), videoName);

// ---------------------------------------------------------------------------------------------
// Access: the camera as taken when "Manual Tests" was pressed, the microphone as it is now.

struct AccessCase {
  const char* label;
  bool camera;
  bool microphone;
  const char* alertTitle;
  const char* alertMessage;
};

const AccessCase kRefusals[] = {
    {"both_refused", false, false, "Unable to access camera and microphone",
     "Camera and microphone permission is denied."},
    {"camera_refused", false, true, "Unable to access camera", "Camera permission is denied."},
    {"microphone_refused", true, false, "Unable to access camera",
     "Microphone permission is denied."},
};

class RefusedAccess : public VideoCameraTest,
                      public ::testing::WithParamInterface<std::tuple<VideoTest, AccessCase>> {};

TEST_P(RefusedAccess, ShowsItsAlertWithoutThePageAndOkReportsDenied) {
  const auto& [test, access] = GetParam();
  if (!access.camera) refuseCamera();
  if (!access.microphone) audio().recordAnswer = PermissionAnswer::Deny;
  startTest(test);
  messages();
  EXPECT_FALSE(pageShown());
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, access.alertTitle);
  EXPECT_EQ(alert->message, access.alertMessage);
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(runner->titlelabel->text(), test.pageTitle);
  EXPECT_TRUE(runner->CameraSession->inputs().empty());

  op("tap \"OK\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "Denied")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Denied"});
  EXPECT_EQ(runner->titlelabel->text(), "QuellMar Devezo Devizevivod");
}

std::string refusalName(const ::testing::TestParamInfo<RefusedAccess::ParamType>& p) {
  return caseName(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).label;
}

INSTANTIATE_TEST_SUITE_P(AccessTable, RefusedAccess,
                         ::testing::Combine(::testing::ValuesIn(kVideoTests),
                                            ::testing::ValuesIn(kRefusals)),
                         refusalName);

// Before system 10 the device list gives the camera; each test still takes its own position.
TEST_P(EachVideoTest, BeforeSystemTenTheDeviceListGivesTheCameraOfTheTestsPosition) {
  const VideoTest& test = GetParam();
  useDevice("iPhone8,1", "9.3");
  cameras().cameras.pop_back();  // a phone of those years has no ultra-wide camera
  startTest(test);
  EXPECT_TRUE(screenShows(std::string("(live preview: ") + test.cameraName + ")")) << screen();
  op("tap \"Start\"");
  advance(5000);
  ASSERT_NE(runner->playerItem, nullptr);
  EXPECT_EQ(runner->playerItem->frameCount(), 5 * kMovieFramesPerSecond);
}

// ---------------------------------------------------------------------------------------------
// Mends.

// The device never records over a file; a clip left behind by an earlier run is removed before
// the recording, so that the clip played back is the new one.
TEST_F(VideoCameraTest, AClipLeftBehindIsReplacedByTheNewRecording) {
  startTest(kVideoTests[1]);
  { std::ofstream(clipPath()) << "an old clip"; }
  op("tap \"Start\"");
  advance(5000);
  ASSERT_NE(runner->playerItem, nullptr);
  EXPECT_EQ(runner->playerItem->status(), AVPlayerItemStatus::ReadyToPlay);
  EXPECT_EQ(runner->playerItem->frameCount(), 5 * kMovieFramesPerSecond);
  EXPECT_FALSE(Console::contains("Cannot Record: a file already exists at " + clipPath()));
}

// A clip that cannot be removed makes the next recording fail; what is then played is not the
// earlier clip but nothing, as when saving fails, and the operator still gives the verdict.
TEST_F(VideoCameraTest, AClipLeftFromAnEarlierTestIsNeverPlayedAsThisOne) {
  simulatedHardware<DiskHardware>().removeFails = true;
  ASSERT_TRUE(startManual("M_Camera Front Video#M_Camera Rear Video#G_Overall Grading#"));
  op("tap \"Start\"");
  advance(10500);
  op("tap \"Yes\"");
  ASSERT_TRUE(fileExists(clipPath())) << "the front camera's clip stays";
  const auto& played = simulatedHardware<PlayerHardware>().playbacks;
  ASSERT_EQ(played.size(), 1u);

  ASSERT_EQ(title(), "Camera (Rear Video)");
  Console::clear();
  op("tap \"Start\"");
  advance(1);
  EXPECT_TRUE(Console::contains("Cannot Record: a file already exists at " + clipPath()));
  advance(4999);
  ASSERT_NE(runner->playerItem, nullptr);
  EXPECT_EQ(runner->playerItem->status(), AVPlayerItemStatus::Failed);
  EXPECT_EQ(played.size(), 1u) << "nothing more was played";
  EXPECT_FALSE(screenShows("playing")) << screen();
  EXPECT_TRUE(screenShows("(video cannot be played)")) << screen();
  advance(5500);
  ASSERT_NE(frontAlert(), nullptr);
  EXPECT_EQ(frontAlert()->message, "Is rear camera video working?");
  messages();
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg("Camera Rear Video", "pass")});
}

// A missing camera fails the test once, from a step after its start, and the next test's page
// carries neither this test's buttons nor its badge.
TEST_F(VideoCameraTest, AMissingCameraFailsOnceAndLeavesNoStaleControls) {
  cameras().cameras[0].missing = true;  // the front camera
  ASSERT_TRUE(startManual("M_Camera Front Video#M_Flash Light#G_Overall Grading#"));
  EXPECT_EQ(messages(), (std::vector<std::string>{msg("Camera Front Video", "Running"),
                                                  msg("Camera Front Video", "Fail"),
                                                  msg("Flash Light", "Running")}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Front Video#Fail"});
  EXPECT_EQ(title(), "Flash Light");
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"", "Skip"}));
  EXPECT_NE(runner->Countlabelinfo->superview(), page()->view());
}

// Failures of the audio session and of the recording are printed; the capture keeps its times.
TEST_F(VideoCameraTest, AudioSessionAndRecordingFailuresArePrintedAndThePromptStillComes) {
  audio().categoryError =
      NSError{NSOSStatusErrorDomain, 1, "The audio session refused the category."};
  audio().deactivateError =
      NSError{NSOSStatusErrorDomain, 1, "The audio session could not be deactivated."};
  cameras().cameras[1].inputFault =
      "Cannot use this camera";  // the back camera: no video to record
  startTest(kVideoTests[1]);
  op("tap \"Start\"");
  advance(1);
  EXPECT_TRUE(Console::contains("No active and enabled video connection"));
  advance(4999);
  EXPECT_TRUE(Console::contains("The audio session refused the category."));
  EXPECT_EQ(runner->playerItem->status(), AVPlayerItemStatus::Failed);
  advance(5500);
  ASSERT_NE(frontAlert(), nullptr);
  EXPECT_EQ(frontAlert()->message, "Is rear camera video working?");
  EXPECT_TRUE(Console::contains("Video file not found at the specified URL."));
  advance(200);
  EXPECT_TRUE(
      Console::contains("The audio session could not be deactivated.\nvideoAudioSessionError"));
}

}  // namespace
}  // namespace dvz::apptest
