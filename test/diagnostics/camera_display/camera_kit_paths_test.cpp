// The capture kit's other paths through the runner: a camera that is not there, one whose input
// fails, the lenses a model lacks, systems before 10, and the page's geometry.
#include <gtest/gtest.h>

#include "diagnostics/camera_display/camera_fixture.h"
#include "platform/device/model_parts.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/movie_file_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/still_image_output.h"
#include "platform/foundation/console.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

// Builds the expected station message for exact comparison: msg("Camera Rear", "Fail") gives
// "*%Hello#Camera Rear#Fail#%*".
std::string msg(const std::string& name, const std::string& word) {
  return "*%Hello#" + name + "#" + word + "#%*";
}

// Adds nothing to the fixture and only gives the suite its name. A table loop inside one TEST_F
// shares a single fixture object across its rows, which is why the loops that start runs reset the
// state themselves.
class CameraKitPaths : public CameraTestFixture {};

// A missing camera ends its test once, from a step after the start: one Fail, and the next token
// runs on a page that carries none of the failed test's buttons.
TEST_F(CameraKitPaths, AMissingCameraFailsOnceAndTheNextTestGetsAPageOfItsOwn) {
  // Each row pairs the missing camera with a following test whose own camera is still there, so
  // the second test can set up normally and show what the first one left behind.
  const struct {
    const char* label;
    const char* list;
    const char* command;
    const char* name;
    const char* machine;
  } cases[] = {
      {"front", "M_Camera Front#M_Camera Rear#", "camera front missing", "Camera Front",
       "iPhone14,5"},
      {"rear", "M_Camera Rear#M_Camera Front#", "camera rear missing", "Camera Rear", "iPhone14,5"},
      // A listed model whose discovery finds no telephoto camera.
      {"macro", "M_Camera Macro#M_Camera Front#", "camera telephoto missing", "Camera Macro",
       "iPhone12,3"},
      {"ultrawide", "M_Camera Ultrawide#M_Camera Front#", "camera ultrawide missing",
       "Camera Ultrawide", "iPhone14,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The reset comes first in each pass, because the model and the camera faults must be in place
    // before the run starts and must not carry over from the row before.
    resetEverything();
    useDevice(c.machine);
    op(c.command);
    ASSERT_TRUE(startUntilManualButton(std::string(c.list) + "G_Overall Grading#"));
    op("tap \"Manual Tests\"");
    // Collected once after the tap, so the list holds the start and the failure of the first test
    // as well as the start of the second, in the order they were sent.
    const auto sent = messages();
    // Stops the test here if fewer came, since the checks below index the first three messages.
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], msg(c.name, "Running"));
    EXPECT_EQ(sent[1], msg(c.name, "Fail"));
    // The follower differs from row to row, so only the shape of its message is checked; the next
    // line rules out that the failed test was simply started again.
    EXPECT_NE(sent[2].find("#Running#"), std::string::npos);
    EXPECT_NE(sent[2], msg(c.name, "Running"));
    EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(c.name) + "#Fail"});
    // The whole list is compared, so a button left over from the failed test would show as an
    // extra entry.
    EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Capture"}));
    // The one input belongs to the second test's camera; the missing camera must not have added
    // any.
    EXPECT_EQ(runner->CameraSession->inputs().size(), 1u);
  }
}

TEST_F(CameraKitPaths, AFailingInputLeavesADarkPreviewAndItsCaptureFails) {
  // Given before the start, because the input is made while the test sets itself up.
  op("camera rear failing");
  ASSERT_TRUE(startManual("M_Camera Rear#G_Overall Grading#"));
  messages();
  EXPECT_TRUE(Console::contains("Cannot use this camera"));
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(pageButtons(), (std::vector<std::string>{"Skip", "Capture"}));
  // Unlike a missing camera, a failing input does not end the test: the page stays up with its
  // buttons and no input, and the failure is reported only once Capture is tapped.
  EXPECT_TRUE(runner->CameraSession->inputs().empty());
  EXPECT_NE(screen().find("(dark preview)"), std::string::npos) << screen();
  op("tap \"Capture\"");
  advance(200);
  // The "Running" message was already taken by the earlier messages() call, so the failure has to
  // be the only one left.
  EXPECT_EQ(messages(), std::vector<std::string>{msg("Camera Rear", "Fail")});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Camera Rear#Fail"});
}

TEST_F(CameraKitPaths, TheLastOfTwoMatchingCamerasIsTheOneUsed) {
  // Same type and position as the device's own front camera, and appended so that it is the later
  // of the two matches. It has to be added before the start, when the test picks its camera.
  cameras().cameras.push_back(
      {AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Front, false, false, {}});
  ASSERT_TRUE(startManual("M_Camera Front#G_Overall Grading#"));
  ASSERT_NE(runner->currentCamera, nullptr);
  EXPECT_EQ(runner->currentCamera->uniqueID(), "camera-3");
}

TEST_F(CameraKitPaths, ModelTablesDecideWhichLensesAModelHas) {
  // The two columns are independent: "iPhone XS Max" has only the macro lens, "iPhone 11" only the
  // ultrawide, "iPhone 11 Pro" both. Names must match exactly, so the lower-case "iphone 11 pro"
  // and an unlisted identifier have neither.
  const struct {
    const char* model;
    bool macro;
    bool ultrawide;
  } cases[] = {
      {"iPhone XS Max", true, false},
      {"iPhone XR", false, false},
      {"iPhone X", true, false},
      {"iPhone 7", false, false},
      {"iPhone 7 Plus", true, false},
      {"iPhone 8 Plus", true, false},
      {"iPhone 11", false, true},
      {"iPhone 11 Pro", true, true},
      {"iPhone 12 Mini", false, true},
      {"iPhone 16", true, true},
      {"iPhone SE 2nd Gen", false, false},
      {"iPad Pro 12.9 Inch 4th Generation", false, true},
      {"iPad Pro 11 Inch 2nd Generation", false, true},
      {"iPad Pro 11 Inch", false, false},
      {"iPad Pro 12.9 Inch 3rd Generation", false, false},
      {"iphone 11 pro", false, false},
      {"iPhone99,9", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(modelHasMacroCamera(c.model), c.macro);
    EXPECT_EQ(modelHasUltrawideCamera(c.model), c.ultrawide);
  }
}

// Without the lens, or on a system older than its set-up needs: the dimmed icon and the text for
// 2000 ms, then NA, even when camera access was refused.
TEST_F(CameraKitPaths, WithoutTheLensTheTestIsNotAvailableAfterTwoSeconds) {
  // The rows reach NA by two routes, a model without the lens and a system that is too old, and
  // both must look the same to the operator.
  const struct {
    const char* label;
    const char* name;
    const char* machine;
    const char* system;
    bool refused;
    const char* image;
    const char* text;
  } cases[] = {
      {"macro, no telephoto model", "Camera Macro", "iPhone14,5", "17.5", false, "camera_macro",
       "Telephoto (Macro) camera is not available"},
      {"macro, refused too", "Camera Macro", "iPhone14,5", "17.5", true, "camera_macro",
       "Telephoto (Macro) camera is not available"},
      {"macro, system 9", "Camera Macro", "iPhone9,2", "9.3", false, "camera_macro",
       "Telephoto (Macro) camera is not available"},
      {"ultrawide, SE", "Camera Ultrawide", "iPhone8,4", "15.8", false, "ultrawide120",
       "Ultrawide camera is not available"},
      {"ultrawide, unknown model", "Camera Ultrawide", "iPhone99,9", "17.5", true, "ultrawide120",
       "Ultrawide camera is not available"},
      {"ultrawide, system 12", "Camera Ultrawide", "iPhone12,3", "12.4", false, "ultrawide120",
       "Ultrawide camera is not available"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    resetEverything();
    useDevice(c.machine, c.system);
    // With access refused as well, the absent alert below shows that the lens is ruled out before
    // the permission matters.
    if (c.refused) refuseCamera();
    ASSERT_TRUE(startManual("M_" + std::string(c.name) + "#G_Overall Grading#"));
    EXPECT_EQ(messages(), std::vector<std::string>{msg(c.name, "Running")});
    EXPECT_TRUE(pageShown());
    EXPECT_EQ(frontAlert(), nullptr);
    EXPECT_EQ(description(), c.text);
    EXPECT_NE(screen().find(std::string("(image ") + c.image + ")"), std::string::npos) << screen();
    // No Skip is offered, so the test ends by the timer alone.
    EXPECT_TRUE(pageButtons().empty());
    EXPECT_TRUE(runner->CameraSession->inputs().empty());
    // Stopping at 1999 ms and then adding 1 ms pins the result to exactly 2000 ms after the start.
    advance(1999);
    EXPECT_TRUE(messages().empty());
    advance(1);
    EXPECT_EQ(messages(), std::vector<std::string>{msg(c.name, "NA")});
    EXPECT_EQ(records(), std::vector<std::string>{"M_" + std::string(c.name) + "#NA"});
    EXPECT_FALSE(pageShown());
  }
}

// Before system 10: the device list, the still-image output, and the prompt a fixed time after
// the tap (Front 2500 ms, Rear 3500 ms) whether or not the still came.
TEST_F(CameraKitPaths, BeforeSystemTenThePromptComesAFixedTimeAfterTheTap) {
  // The last row makes the input fail: no still appears, yet the prompt must come at the same 3500
  // ms as in the row where the capture works.
  const struct {
    const char* label;
    const char* name;
    const char* pageTitle;
    const char* question;
    std::int64_t promptMs;
    const char* command;  // the hardware before the tap
    bool stillShown;
  } cases[] = {
      {"front", "Camera Front", "Camera (Front)", "Is front camera working?", 2500, "capture ok",
       true},
      {"rear", "Camera Rear", "Camera (Rear)", "Is rear camera working?", 3500, "capture ok", true},
      {"rear, failing input", "Camera Rear", "Camera (Rear)", "Is rear camera working?", 3500,
       "camera rear failing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    resetEverything();
    // An iPhone 6s: a front and a back wide-angle camera.
    useDevice("iPhone8,1", "9.3");
    // Before system 10 the last matching camera of the device list is used, so a remaining
    // ultrawide would be taken as the rear camera.
    op("camera ultrawide missing");
    op(c.command);
    ASSERT_TRUE(startManual("M_" + std::string(c.name) + "#G_Overall Grading#"));
    messages();
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(runner->CameraSession->outputs().size(), 1u);
    // Compares the object itself, so a session set up with the output for system 10 and later
    // would fail here.
    EXPECT_EQ(runner->CameraSession->outputs()[0], runner->cameraoutput_8_10);
    op("tap \"Capture\"");
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(runner->titlelabel->text(), c.pageTitle);
    advance(200);
    // The still on a page of its own, with the capture torn down.
    auto front = runner->presentedViewController();
    // A presented controller counts as the still's page only if it is not the manual page; with
    // the failing input there must be none.
    EXPECT_EQ(front != nullptr && front != runner->ManualViewController, c.stillShown)
        << (front ? front->className() : "none");
    if (c.stillShown) {
      EXPECT_FALSE(runner->CameraSession->isRunning());
      // The label has already changed by now, while the prompt below must still carry the test's
      // own page title.
      EXPECT_EQ(runner->titlelabel->text(), "QuellMar Devezo Devizevivod");
    }
    // 200 ms have already passed since the tap, so this stops 1 ms short of the prompt: for 2500,
    // 200 + 2299 = 2499.
    advance(c.promptMs - 201);
    EXPECT_EQ(frontAlert(), nullptr);
    advance(1);
    auto alert = frontAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title, c.pageTitle);
    EXPECT_EQ(alert->message, c.question);
    op("tap \"Yes\"");
    // The answer to the prompt is sent as "pass" in lower case, and the comparison is exact.
    EXPECT_EQ(messages(), std::vector<std::string>{msg(c.name, "pass")});
  }
}

TEST_F(CameraKitPaths, ThePageGeometryFollowsTheDeviceClassAndTheSystem) {
  const struct {
    const char* label;
    const char* machine;
    const char* system;
    double fontSize;
  } cases[] = {
      {"iPhone", "iPhone14,5", "17.5", 16.5},
      {"iPad", "iPad13,1", "17.5", 17.5},
      {"system 10", "iPhone9,1", "10.3", 16.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    resetEverything();
    useDevice(c.machine, c.system);
    ASSERT_TRUE(startManual("M_Camera Front#G_Overall Grading#"));
    const DeviceInfo& d = currentDeviceInfo();
    // The versions are compared as text, character by character: "10.3" sorts before "11" and
    // "17.5" after it. Before 11 the top comes from the layout guide and nothing is taken off at
    // the bottom.
    const double top = std::string(c.system) >= "11" ? d.safeAreaInsets.top : d.topLayoutGuideLength;
    const double bottom = std::string(c.system) >= "11" ? d.safeAreaInsets.bottom : 0;
    // The content starts 50 points below the top inset and loses the same 50 in height. A top of
    // 20 with no bottom inset on a screen 667 high would give y 70 and height 597.
    EXPECT_EQ(runner->cameraContentFrame(),
              CGRectMake(0, top + 50, d.screenWidth, d.screenHeight - (top + bottom + 50)));
    EXPECT_EQ(runner->previewView->frame, runner->cameraContentFrame());
    auto button = runner->makeCameraActionButton(false);
    // Centred across the screen with its top edge at 85 percent of the height; on a screen 390
    // wide, x is (390 - 90) / 2 = 150.
    EXPECT_EQ(button->frame,
              CGRectMake((d.screenWidth - 90) / 2, d.screenHeight * 85 / 100, 90, 45));
    EXPECT_EQ(button->titleLabel()->font.pointSize(), c.fontSize);
    EXPECT_EQ(button->titleForState(UIControlStateNormal), "Capture");
    EXPECT_EQ(runner->makeCameraActionButton(true)->titleForState(UIControlStateNormal), "Start");
  }
}

// The Skips: Front and Rear empty the session; the lens tests take only their camera and photo
// output; neither changes bRetap.
TEST_F(CameraKitPaths, SkipsLeaveTheSessionAsEachTestSays) {
  ASSERT_TRUE(startManual("M_Camera Ultrawide#M_Camera Front#G_Overall Grading#"));
  // Both tests work on this one session object, so the pointer taken here stays valid for the
  // checks after each Skip.
  auto session = runner->CameraSession;
  // An output that is not the test's own stays through the lens test's Skip.
  session->addOutput(runner->video_output);
  // Set to true by hand, so that a Skip that cleared it would be noticed.
  runner->bRetap = true;
  op("tap \"Skip\"");
  EXPECT_EQ(title(), "Camera (Front)");
  EXPECT_TRUE(runner->bRetap);
  // Front's set-up has left only its photo output; its Skip takes every output and input.
  ASSERT_EQ(session->outputs().size(), 1u);
  EXPECT_EQ(session->outputs()[0], runner->cameraoutputios10);
  // Added again because Front's set-up removed it; without it the empty list below would not show
  // that Front's Skip also takes outputs that are not its own.
  session->addOutput(runner->video_output);
  op("tap \"Skip\"");
  EXPECT_TRUE(session->outputs().empty());
  EXPECT_TRUE(session->inputs().empty());
  EXPECT_FALSE(session->isRunning());
  EXPECT_TRUE(runner->bRetap);
  EXPECT_EQ(records(), (std::vector<std::string>{"M_Camera Ultrawide#Skip", "M_Camera Front#Skip"}));
}

TEST_F(CameraKitPaths, TheLensSkipKeepsOutputsThatAreNotItsOwn) {
  // No camera test follows here, so the session can be inspected as the lens test's Skip left it,
  // before another set-up clears its outputs.
  ASSERT_TRUE(startManual("M_Camera Ultrawide#G_Overall Grading#"));
  auto session = runner->CameraSession;
  session->addOutput(runner->video_output);
  op("tap \"Skip\"");
  // Exactly one output may remain: the test's own photo output is gone and the added one has
  // survived.
  EXPECT_EQ(session->outputs(),
            (std::vector<std::shared_ptr<AVCaptureOutput>>{runner->video_output}));
  EXPECT_TRUE(session->inputs().empty());
}

}  // namespace
}  // namespace dvz::apptest
