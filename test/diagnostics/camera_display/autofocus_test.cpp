// Camera Autofocus through the runner: the back camera's preview reads a QR code the operator
// holds up, the window ends at 9 s, and the result follows at 10 s; on the virtual clock.
#include <gtest/gtest.h>

#include "diagnostics/camera_display/camera_fixture.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/metadata_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/device/simulated_device.h"
#include "platform/foundation/console.h"
#include "platform/media/audio_hardware.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

std::string msg(const std::string& name, const std::string& word) {
  return "*%Hello#" + name + "#" + word + "#%*";
}
const std::string kName = "Camera Autofocus";

class AutofocusTest : public CameraTestFixture {
 protected:
  void start(const std::string& rest = "G_Overall Grading#") {
    ASSERT_TRUE(startManual("M_Camera Autofocus#" + rest));
    started_ = MainQueue::main().now();
  }
  // Lets time pass until `ms` after the test's start.
  void advanceTo(std::int64_t ms) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(MainQueue::main().now() - started_);
    advance(ms - elapsed.count());
  }
  bool screenShows(const std::string& text) const {
    return screen().find(text) != std::string::npos;
  }
  std::string statusImage() const {
    for (const auto& view : page()->view()->subviews()) {
      auto imageView = std::dynamic_pointer_cast<UIImageView>(view);
      if (imageView && imageView != runner->AutofocusGIF && imageView->image.get()) {
        return imageView->image.get()->name();
      }
    }
    return "";
  }
  bool skipShown() const { return !pageButtons().empty(); }

 private:
  TimePoint started_{};
};

TEST_F(AutofocusTest, TheScanningPageShowsTheBackCameraTheHintAndSkip) {
  start();
  EXPECT_EQ(messages(), std::vector<std::string>{msg(kName, "Running")});
  EXPECT_EQ(title(), kName);
  EXPECT_EQ(description(), "Getting the Autofocus result...");
  EXPECT_TRUE(screenShows("Scan any QR code to check autofocus.")) << screen();
  EXPECT_TRUE(screenShows("(live preview: Back Camera)")) << screen();
  EXPECT_EQ(pageButtons(), std::vector<std::string>{"Skip"});
  EXPECT_TRUE(runner->AutofocusGIF->hidden);
  EXPECT_TRUE(runner->AutofocusSession->isRunning());
  ASSERT_EQ(runner->AutofocusSession->outputs().size(), 1u);
  auto reader =
      std::dynamic_pointer_cast<AVCaptureMetadataOutput>(runner->AutofocusSession->outputs()[0]);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->metadataObjectTypes(),
            std::vector<AVMetadataObjectType>{AVMetadataObjectTypeQRCode});
  EXPECT_EQ(runner->qrcodeframeview->frame, CGRectZero);
}

// A code with text held up at any time in the window: framed, Skip gone, the preview stopped a
// second later with the loading animation, Pass at 10 s and the next test at 12.5 s.
struct HeldUpCase {
  const char* label;
  std::int64_t shownAtMs;
};

const HeldUpCase kHeldUp[] = {{"at_once", 0}, {"midway", 4000}, {"late", 8500}};

class CodeHeldUp : public AutofocusTest, public ::testing::WithParamInterface<HeldUpCase> {};

TEST_P(CodeHeldUp, PassesTenSecondsAfterTheStartAndTheNextTestFollowsAtTwelveAndAHalf) {
  start("M_Flash Light#G_Overall Grading#");
  messages();
  const std::int64_t shown = GetParam().shownAtMs;
  advanceTo(shown);
  op("show qr \"https://example.com/autofocus\"");
  // The reader looks every 200 ms.
  const std::int64_t seen = (shown / 200 + 1) * 200;
  advanceTo(seen - 1);
  EXPECT_TRUE(skipShown());
  EXPECT_FALSE(runner->AutofocusDetect);
  advance(1);
  EXPECT_TRUE(runner->AutofocusDetect);
  EXPECT_FALSE(skipShown());
  const CGRect frame = runner->qrcodeframeview->frame;
  EXPECT_GT(frame.width(), 50);
  // The code stands at the middle of the picture.
  EXPECT_NEAR(frame.midX(), runner->previewlayer->frame.width() / 2, 20);
  EXPECT_FALSE(screenShows("Scan any QR code to check autofocus.")) << screen();
  if (seen + 1000 <= 9000) {
    advanceTo(seen + 1000);
    EXPECT_FALSE(runner->AutofocusGIF->hidden);
    EXPECT_FALSE(runner->AutofocusSession->isRunning());
    EXPECT_TRUE(screenShows("(animated image loading)")) << screen();
    EXPECT_EQ(runner->AutofocusGIF->frame,
              CGRectMake((screenWidth() - 150) / 2, (screenHeight() - 150) / 2, 150, 150));
  }

  advanceTo(9999);
  EXPECT_TRUE(messages().empty());
  advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{msg(kName, "Pass")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Pass"});
  EXPECT_EQ(statusImage(), "Autofocus_Pass");
  EXPECT_TRUE(runner->AutofocusSession->inputs().empty());
  EXPECT_TRUE(runner->AutofocusSession->outputs().empty());
  advance(2499);
  EXPECT_TRUE(messages().empty());
  advance(1);
  EXPECT_EQ(messages(), std::vector<std::string>{msg("Flash Light", "Running")});
  EXPECT_EQ(title(), "Flash Light");
}

INSTANTIATE_TEST_SUITE_P(WithinTheWindow, CodeHeldUp, ::testing::ValuesIn(kHeldUp),
                         [](const auto& p) { return std::string(p.param.label); });

// No code in the window: the fail image at 10 s, "Do you want to retry?" at 12 s.
enum class RetryAnswer { Yes, No };

class NoCode : public AutofocusTest, public ::testing::WithParamInterface<RetryAnswer> {};

TEST_P(NoCode, ShowsTheFailImageThenAsksWhetherToRetry) {
  start();
  messages();
  advanceTo(8999);
  EXPECT_TRUE(skipShown());
  advanceTo(9000);
  EXPECT_FALSE(skipShown());
  advanceTo(10000);
  EXPECT_EQ(statusImage(), "Autofocus_fail");
  EXPECT_EQ(description(), "");
  EXPECT_FALSE(runner->AutofocusSession->isRunning());
  EXPECT_TRUE(runner->AutofocusSession->inputs().empty());
  EXPECT_TRUE(runner->AutofocusSession->outputs().empty());
  EXPECT_TRUE(messages().empty());
  advanceTo(11999);
  EXPECT_EQ(frontAlert(), nullptr);
  advanceTo(12000);
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, kName);
  EXPECT_EQ(alert->message, "Do you want to retry?");
  EXPECT_FALSE(pageShown());
  if (GetParam() == RetryAnswer::No) {
    op("tap \"No\"");
    EXPECT_EQ(messages(), std::vector<std::string>{msg(kName, "Fail")});
    EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Fail"});
    return;
  }
  op("tap \"Yes\"");
  // A new run with a window of its own, and nothing recorded for the first.
  EXPECT_EQ(messages(), std::vector<std::string>{msg(kName, "Running")});
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(skipShown());
  EXPECT_TRUE(runner->AutofocusSession->isRunning());
  advance(2000);
  op("show qr \"second try\"");
  advance(8000);
  EXPECT_EQ(messages(), std::vector<std::string>{msg(kName, "Pass")});
}

INSTANTIATE_TEST_SUITE_P(Answers, NoCode, ::testing::Values(RetryAnswer::Yes, RetryAnswer::No),
                         [](const auto& p) {
                           return std::string(p.param == RetryAnswer::Yes ? "Yes" : "No");
                         });

// The code taken away before the scan stops: the empty report clears the reading, and the run
// fails, as the reader's latest report decides.
TEST_F(AutofocusTest, ACodeTakenAwayBeforeTheScanStopsCountsForNothing) {
  start();
  advanceTo(3000);
  op("show qr \"brief\"");
  advanceTo(3200);
  EXPECT_TRUE(runner->AutofocusDetect);
  op("show nothing");
  advanceTo(3400);
  EXPECT_FALSE(runner->AutofocusDetect);
  EXPECT_EQ(runner->qrcodeframeview->frame, CGRectZero);
  advanceTo(10000);
  EXPECT_EQ(statusImage(), "Autofocus_fail");
}

// Each run decides on its own readings: a pass of the run before does not pass the next.
TEST_F(AutofocusTest, ASecondRunWithoutACodeFailsAfterAPass) {
  start("M_Camera Autofocus#G_Overall Grading#");
  messages();
  op("show qr \"first run\"");
  advance(1500);
  op("show nothing");
  advanceTo(12500);
  EXPECT_EQ(messages(), (std::vector<std::string>{msg(kName, "Pass"), msg(kName, "Running")}));
  EXPECT_FALSE(runner->AutofocusDetect);
  advance(10000);
  EXPECT_EQ(statusImage(), "Autofocus_fail");
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Pass"});
}

TEST_F(AutofocusTest, SkipCancelsTheWindow) {
  start("M_Flash Light#G_Overall Grading#");
  messages();
  advanceTo(5000);
  op("tap \"Skip\"");
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Skip"});
  EXPECT_EQ(messages(),
            (std::vector<std::string>{msg(kName, "Skip"), msg("Flash Light", "Running")}));
  EXPECT_FALSE(runner->AutofocusSession->isRunning());
  EXPECT_TRUE(runner->AutofocusSession->inputs().empty());
  EXPECT_TRUE(runner->AutofocusSession->outputs().empty());
  EXPECT_EQ(runner->previewlayer->superlayer(), nullptr);
  op("show qr \"too late\"");
  advance(20000);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(title(), "Flash Light");
}

TEST_F(AutofocusTest, RefusedCameraAccessShowsTheAlertAndOkReportsDenied) {
  refuseCamera();
  // The microphone plays no part.
  simulatedHardware<AudioHardware>().recordAnswer = PermissionAnswer::Deny;
  start();
  messages();
  EXPECT_FALSE(pageShown());
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, "Unable to access camera");
  EXPECT_EQ(alert->message, "Camera permission is denied.");
  EXPECT_EQ(runner->titlelabel->text(), kName);
  op("tap \"OK\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg(kName, "Denied")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Denied"});
}

// No back camera: "Fail" once, from a step after the start, and the next test's page carries none
// of this test's widgets.
TEST_F(AutofocusTest, NoBackCameraFailsOnceAndLeavesAClearPage) {
  for (auto& camera : cameras().cameras) {
    if (camera.position == AVCaptureDevicePosition::Back) camera.missing = true;
  }
  ASSERT_TRUE(startManual("M_Camera Autofocus#M_Screen Damage#G_Overall Grading#"));
  EXPECT_EQ(messages(), (std::vector<std::string>{msg(kName, "Running"), msg(kName, "Fail"),
                                                  msg("Screen Damage", "Running")}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Fail"});
  EXPECT_EQ(runner->previewView->superview(), nullptr);
  EXPECT_EQ(runner->AutofocusGIF->superview(), nullptr);
  EXPECT_FALSE(runner->AutofocusSession->isRunning());
  advance(20000);
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Autofocus#Fail"});
}

// Before system 10 the camera is the last back camera of the device list.
TEST_F(AutofocusTest, BeforeSystemTenTheLastBackCameraOfTheDeviceListReadsTheCode) {
  useDevice("iPhone8,1", "9.3");
  start();
  EXPECT_TRUE(screenShows("(live preview: Back Ultra Wide Camera)")) << screen();
  op("show qr \"old system\"");
  advanceTo(10000);
  EXPECT_EQ(statusImage(), "Autofocus_Pass");
}

// A camera whose input cannot be made: nothing offers the QR type, so none is asked for, and the
// window runs to the fail image and the question.
TEST_F(AutofocusTest, ACameraWithoutInputRunsTheWindowToTheRetryQuestion) {
  cameras().cameras[1].inputFault = "Cannot use this camera";
  start();
  EXPECT_TRUE(Console::contains("Cannot use this camera"));
  auto reader =
      std::dynamic_pointer_cast<AVCaptureMetadataOutput>(runner->AutofocusSession->outputs().at(0));
  ASSERT_NE(reader, nullptr);
  EXPECT_TRUE(reader->metadataObjectTypes().empty());
  op("show qr \"unseen\"");
  advanceTo(12000);
  ASSERT_NE(frontAlert(), nullptr);
  EXPECT_EQ(frontAlert()->message, "Do you want to retry?");
}

}  // namespace
}  // namespace dvz::apptest
