// The four photo tests through the runner: the preview page, "Capture", the photo, the prompt and
// its answers, on the virtual clock with the times the tests keep.
#include <gtest/gtest.h>

#include "diagnostics/camera_display/camera_fixture.h"
#include "platform/capture/camera_scene.h"
#include "platform/capture/capture_session.h"
#include "platform/foundation/console.h"
#include "platform/media/jpeg_codec.h"
#include "platform/capture/photo_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

// One row drives every check on one photo test. The name is both the token after "M_" in the
// station's list and the word in its messages and records; pageTitle heads the preview page and
// also the alerts' checks, and question is the prompt's message.
struct PhotoTest {
  const char* name;
  const char* pageTitle;
  const char* question;
  const char* machine;
  const char* cameraName;  // as the preview names it
  // When true, the telephoto camera is added before the run starts, because the preview is
  // expected to name it as soon as the page opens.
  bool needsTelephoto;
};

const PhotoTest kPhotoTests[] = {
    {"Camera Front", "Camera (Front)", "Is front camera working?", "iPhone14,5", "Front Camera",
     false},
    {"Camera Rear", "Camera (Rear)", "Is rear camera working?", "iPhone14,5", "Back Camera", false},
    {"Camera Macro", "Camera (Macro)", "Is macro camera working?", "iPhone12,3",
     "Back Telephoto Camera", true},
    {"Camera Ultrawide", "Camera (Ultrawide)", "Is ultrawide camera working?", "iPhone14,5",
     "Back Ultra Wide Camera", false},
};

// msg("Camera Front", "Running") gives "*%Hello#Camera Front#Running#%*". The word is compared
// with its case, so "fail" and "Fail" are different messages.
std::string msg(const std::string& name, const std::string& word) {
  return "*%Hello#" + name + "#" + word + "#%*";
}

class PhotoCameraTest : public CameraTestFixture {
 protected:
  // The device and its cameras must be in place before startManual, which opens the first test at
  // once. The tokens in rest follow this test's own and keep their closing "#": the default makes
  // "M_Camera Front#G_Overall Grading#". A failed ASSERT_TRUE here leaves only this helper, not
  // the calling test.
  void startTest(const PhotoTest& test, const std::string& rest = "G_Overall Grading#") {
    useDevice(test.machine);
    if (test.needsTelephoto) addTelephoto();
    ASSERT_TRUE(startManual("M_" + std::string(test.name) + "#" + rest));
  }
  // From the tap on "Capture" to the prompt: the capture's latency, the photo step, the photo's
  // time on the page.
  void captureUntilPrompt() {
    op("tap \"Capture\"");
    advance(200 + 100 + 3500);
  }
};

// ---------------------------------------------------------------------------------------------
// The whole course of each test, crossed with the three answers.

enum class Answer { Yes, No, Retry };

// Four tests crossed with three answers give twelve runs, each from a fresh fixture.
class PhotoCourse : public PhotoCameraTest,
                    public ::testing::WithParamInterface<std::tuple<PhotoTest, Answer>> {};

// Each wait is split one millisecond before its end, so an event that comes too early fails as
// surely as one that comes late. Counted from the tap on "Capture", the photo is due at 299 + 1 =
// 300 ms and the prompt at 300 + 3499 + 1 = 3800 ms.
TEST_P(PhotoCourse, PreviewCapturePhotoPromptAndAnswer) {
  const auto& [test, answer] = GetParam();
  startTest(test);
  // Reading the messages also takes them off the list, which is why the check at the prompt can
  // expect an empty list although Running was sent here.
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "Running")});

  // The preview page: title, live picture, Skip and Capture.
  ASSERT_TRUE(pageShown());
  EXPECT_EQ(title(), test.pageTitle);
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Capture"}));
  EXPECT_NE(screen().find(std::string("(live preview: ") + test.cameraName + ")"),
            std::string::npos)
      << screen();
  ASSERT_EQ(runner->CameraSession->inputs().size(), 1u);
  ASSERT_EQ(runner->CameraSession->outputs().size(), 1u);
  // Compares the pointers: the session must hold the very output object the runner keeps, not just
  // one like it.
  EXPECT_EQ(runner->CameraSession->outputs()[0], runner->cameraoutputios10);
  EXPECT_EQ(runner->CameraSession->sessionPreset, AVCaptureSessionPresetPhoto);
  EXPECT_TRUE(runner->CameraSession->isRunning());

  // Capture: the page closes with both buttons gone.
  op("tap \"Capture\"");
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(pageButtons().empty());

  // The photo comes 100 ms after the callback, which comes after the capture's 200 ms.
  advance(299);
  EXPECT_FALSE(pageShown());
  // Closing the page does not detach the preview layer; it stays in the layer tree until the photo
  // takes its place a millisecond later.
  EXPECT_NE(runner->previewlayer->superlayer(), nullptr);
  advance(1);
  ASSERT_TRUE(pageShown());
  ASSERT_NE(shownPhoto(), nullptr);
  EXPECT_EQ(runner->previewlayer->superlayer(), nullptr);
  EXPECT_EQ(shownPhoto()->frame, runner->cameraContentFrame());

  // The prompt 3500 ms later, with the capture torn down.
  advance(3499);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, test.pageTitle);
  EXPECT_EQ(alert->message, test.question);
  EXPECT_FALSE(pageShown());
  // The session is stopped and emptied before anyone answers, so Retry has to set up its input and
  // output again.
  EXPECT_FALSE(runner->CameraSession->isRunning());
  EXPECT_TRUE(runner->CameraSession->inputs().empty());
  EXPECT_TRUE(runner->CameraSession->outputs().empty());
  EXPECT_EQ(runner->titlelabel->text(), "QuellMar Devezo Devizevivod");
  // No result may go out while the question is open; it is the answer that sends one.
  EXPECT_TRUE(messages().empty());

  // For Yes and No the message has the word in lower case and the record has it capitalised:
  // "pass" is sent and "#Pass" is recorded.
  switch (answer) {
    case Answer::Yes:
      op("tap \"Yes\"");
      EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "pass")});
      EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Pass"});
      break;
    case Answer::No:
      op("tap \"No\"");
      EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "fail")});
      EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Fail"});
      break;
    case Answer::Retry:
      op("tap \"Retry\"");
      // The same test again from its start: a second Running and a fresh live preview.
      EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "Running")});
      // Retry is not a result: nothing is recorded, and bRetap marks the run as a repeat.
      EXPECT_TRUE(records().empty());
      EXPECT_TRUE(pageShown());
      EXPECT_EQ(shownPhoto(), nullptr);
      EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Capture"}));
      EXPECT_TRUE(runner->CameraSession->isRunning());
      EXPECT_TRUE(runner->bRetap);
      break;
  }
}

// The answer's value is the index into kAnswers, so the array must keep the order of the enum:
// Retry is 2 and picks "Retry". GoogleTest takes only letters, digits and underscores in these
// names and wants each one unique, so the test's name, which has a space, goes through caseName.
std::string courseName(const ::testing::TestParamInfo<PhotoCourse::ParamType>& p) {
  static const char* const kAnswers[] = {"Yes", "No", "Retry"};
  return caseName(std::get<0>(p.param).name) + "_" + kAnswers[static_cast<int>(std::get<1>(p.param))];
}

INSTANTIATE_TEST_SUITE_P(FourTestsThreeAnswers, PhotoCourse,
                         ::testing::Combine(::testing::ValuesIn(kPhotoTests),
                                            ::testing::Values(Answer::Yes, Answer::No, Answer::Retry)),
                         courseName);

// ---------------------------------------------------------------------------------------------
// Skip, refused access and the next token.

class EachPhotoTest : public PhotoCameraTest, public ::testing::WithParamInterface<PhotoTest> {};

// The list holds a second token, Camera Rear, to show that the run moves on. For the Camera Rear
// row the same test therefore stands twice in a row, and its second start must look like any
// other.
TEST_P(EachPhotoTest, SkipRecordsThenSendsAndStartsTheNextToken) {
  const PhotoTest& test = GetParam();
  startTest(test, "M_Camera Rear#G_Overall Grading#");
  // Drops the first Running, so that sent[0] below is the answer to Skip.
  messages();
  op("tap \"Skip\"");
  EXPECT_EQ(records().front(), "M_" + std::string(test.name) + "#Skip");
  const auto sent = messages();
  // Stops the test before sent[1] is read from a list that is too short.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], msg(test.name, "Skip"));
  EXPECT_EQ(sent[1], msg("Camera Rear", "Running"));
  // The next test has a page of its own: its two buttons only.
  EXPECT_EQ(title(), "Camera (Rear)");
  // The comparison is exact, so a button left over from the skipped page would show up as an extra
  // entry.
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Capture"}));
}

TEST_P(EachPhotoTest, RefusedAccessShowsTheAlertAndOkReportsDenied) {
  const PhotoTest& test = GetParam();
  // Access has to be refused before the start, since the alert is already expected when startTest
  // returns.
  refuseCamera();
  startTest(test);
  messages();
  EXPECT_FALSE(pageShown());
  auto alert = frontAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title, "Unable to access camera");
  EXPECT_EQ(alert->message, "Camera permission is denied.");
  ASSERT_EQ(alert->actions().size(), 1u);
  EXPECT_EQ(alert->actions()[0]->title(), "OK");
  // The title is set even though the page never opens; it goes back to the idle text once OK is
  // tapped.
  EXPECT_EQ(runner->titlelabel->text(), test.pageTitle);
  EXPECT_TRUE(runner->CameraSession->inputs().empty());

  op("tap \"OK\"");
  EXPECT_EQ(messages(), std::vector<std::string>{msg(test.name, "Denied")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Denied"});
  EXPECT_EQ(runner->titlelabel->text(), "QuellMar Devezo Devizevivod");
  EXPECT_FALSE(pageShown());
}

std::string testName(const ::testing::TestParamInfo<PhotoTest>& p) { return caseName(p.param.name); }

INSTANTIATE_TEST_SUITE_P(FourTests, EachPhotoTest, ::testing::ValuesIn(kPhotoTests), testName);

// ---------------------------------------------------------------------------------------------

// A capture that ends without a photo fails its test, on both forms of the callback (the
// sample-buffer form of system 10 prints the error), and the run goes on.
struct CaptureFailure {
  const char* label;
  PhotoCaptureOutcome outcome;
  const char* systemVersion;
  const char* consoleLine;  // empty: none expected
};

// The same two outcomes run on both system versions. On 10.3 even the empty capture prints its
// line, with "(null)" where the error would be.
const CaptureFailure kCaptureFailures[] = {
    {"empty", PhotoCaptureOutcome::Empty, "17.5", ""},
    {"error", PhotoCaptureOutcome::Error, "17.5", ""},
    {"empty_sample_buffer", PhotoCaptureOutcome::Empty, "10.3", "Error capturing photo: (null)"},
    {"error_sample_buffer", PhotoCaptureOutcome::Error, "10.3",
     "Error capturing photo: Error Domain=AVFoundationErrorDomain Code=-11800 \"The operation "
     "could not be completed\""},
};

// Sixteen pairs less the two that failureCases leaves out make fourteen runs.
class FailedCapture : public PhotoCameraTest,
                      public ::testing::WithParamInterface<std::tuple<PhotoTest, CaptureFailure>> {};

// Sets up the device itself instead of calling startTest, because the system version has to be
// passed along with the machine.
TEST_P(FailedCapture, FailsTheTestWithTheCaptureTornDownAndStartsTheNextToken) {
  const auto& [test, failure] = GetParam();
  cameras().captureOutcome = failure.outcome;
  useDevice(test.machine, failure.systemVersion);
  if (test.needsTelephoto) addTelephoto();
  ASSERT_TRUE(startManual("M_" + std::string(test.name) + "#M_Camera Front#G_Overall Grading#"));
  messages();
  op("tap \"Capture\"");
  advance(199);
  EXPECT_TRUE(messages().empty());
  advance(1);
  // The failure is reported at the callback, 200 ms after the tap, without the further 100 ms a
  // photo takes, and the next token starts in the same step. The word is "Fail" here, while the
  // answer No sends "fail".
  EXPECT_EQ(messages(), (std::vector<std::string>{msg(test.name, "Fail"), msg("Camera Front", "Running")}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(test.name) + "#Fail"});
  EXPECT_EQ(title(), "Camera (Front)");
  EXPECT_EQ(frontAlert(), nullptr);
  // An empty consoleLine only skips the check; it does not demand a silent console.
  if (*failure.consoleLine) {
    EXPECT_TRUE(Console::contains(failure.consoleLine));
  }
  // Nothing of the failed attempt comes later.
  advance(5000);
  EXPECT_TRUE(messages().empty());
}

std::string failureName(const ::testing::TestParamInfo<FailedCapture::ParamType>& p) {
  return caseName(std::get<0>(p.param).name) + "_" + std::get<1>(p.param).label;
}

// Every test with every failure, but the ultra-wide camera has no set-up on system 10.
std::vector<FailedCapture::ParamType> failureCases() {
  std::vector<FailedCapture::ParamType> cases;
  for (const PhotoTest& test : kPhotoTests) {
    for (const CaptureFailure& failure : kCaptureFailures) {
      // The versions are compared as text, character by character: "10.3" sorts before "13"
      // because '0' is less than '3', and "17.5" sorts after it. This holds for majors of two
      // digits; "9" would sort after "13".
      if (std::string(test.name) == "Camera Ultrawide" && std::string(failure.systemVersion) < "13") {
        continue;
      }
      cases.emplace_back(test, failure);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FourTests, FailedCapture, ::testing::ValuesIn(failureCases()),
                         failureName);

TEST_F(PhotoCameraTest, TheCapturedPhotoIsAJpegOfTheCamerasTestCard) {
  // The first row is Camera Front, which is why the reference card below is drawn for "Front
  // Camera" and "front".
  startTest(kPhotoTests[0]);
  op("tap \"Capture\"");
  advance(200);
  // The time must be read here, at the callback, since the card is drawn from it; after the next
  // advance it would be 100 ms too late.
  const auto shotMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now() - queue_.startTime())
          .count();
  advance(100);
  auto photo = shownPhoto();
  ASSERT_NE(photo, nullptr);
  const auto decoded = decodeJpeg(*photo->image->data());
  ASSERT_TRUE(decoded.has_value());
  // Equal sizes are required before the loops, which index the decoded picture by the card's
  // positions.
  ASSERT_EQ(decoded->width, kCameraFrameWidth);
  ASSERT_EQ(decoded->height, kCameraFrameHeight);

  const RgbImage card = drawTestCard({"Front Camera", "front", shotMs, nullptr});
  long total = 0;
  for (std::size_t i = 0; i < card.rgb.size(); ++i) {
    // Absolute differences keep errors from cancelling out: 10 against 12 and 12 against 10 add 2
    // each.
    total += std::abs(int(card.rgb[i]) - int(decoded->rgb[i]));
  }
  // JPEG is lossy, so the pictures are not compared byte for byte; the mean difference per colour
  // value must stay below 3.
  EXPECT_LT(double(total) / double(card.rgb.size()), 3.0);
  // Each bar's middle has the bar's colour.
  for (std::size_t bar = 0; bar < testCardBars().size(); ++bar) {
    SCOPED_TRACE("bar " + std::to_string(bar));
    // A bar is an eighth of the frame wide, and a sixteenth more reaches its middle. With a width
    // of 1600, bar 2 would start at 400 and be sampled at 500, far from the edges where
    // compression blurs neighbouring colours.
    const int x = int(bar) * kCameraFrameWidth / 8 + kCameraFrameWidth / 16;
    const std::uint8_t* pixel = decoded->pixel(x, kTestCardBarsHeight / 2);
    // A single pixel may stray further than the mean over the whole picture, hence 12 for each
    // channel here.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], testCardBars()[bar][std::size_t(c)], 12);
  }
}

}  // namespace
}  // namespace dvz::apptest
