// The cameras as the device profile and the operator describe them.
#include <gtest/gtest.h>

#include "platform/capture/capture_hardware.h"
#include "platform/capture/qr_code.h"
#include "sim/device_profile.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

// The trailing slash matters: tests append bare file names such as "ipad.json" to this prefix.
const std::string kDevices = std::string(DEVIZE_SOURCE_DIR) + "/resources/devices/";

// "front wide, back wide torch, back ultra": each camera as the phone has it, spelt out here so
// that a wrong row in the simulator's names shows.
std::string camerasText() {
  std::string out;
  for (const SimulatedCamera& c : simulatedHardware<CaptureHardware>().cameras) {
    // The separator goes in front of a camera once something is written, so an empty list gives ""
    // and there is no comma at the end.
    if (!out.empty()) out += ", ";
    out += c.position == AVCaptureDevicePosition::Front ? "front" : "back";
    // These are separate tests with no fallback: a camera type outside the three adds no word, and
    // the expected text then fails to match.
    if (c.type == AVCaptureDeviceTypeBuiltInWideAngleCamera) out += " wide";
    if (c.type == AVCaptureDeviceTypeBuiltInTelephotoCamera) out += " tele";
    if (c.type == AVCaptureDeviceTypeBuiltInUltraWideCamera) out += " ultra";
    // The words after the type come in a fixed order: torch, missing, failing, torch-failing.
    // Expected texts must keep to it, as in "back tele torch failing(...) torch-failing(...)".
    if (c.hasTorch) out += " torch";
    if (c.missing) out += " missing";
    if (c.inputFault) out += " failing(" + *c.inputFault + ")";
    if (c.torchLockFault) out += " torch-failing(" + *c.torchLockFault + ")";
  }
  return out;
}

// Turns the outcome into the word that the capture command takes, so a failed comparison is
// readable. The "?" is reached by a value that is none of the three enumerators.
std::string outcomeText() {
  switch (simulatedHardware<CaptureHardware>().captureOutcome) {
    case PhotoCaptureOutcome::Ok:
      return "ok";
    case PhotoCaptureOutcome::Empty:
      return "empty";
    case PhotoCaptureOutcome::Error:
      return "error";
  }
  return "?";
}

class CameraSimTest : public SimTest {
 protected:
  static void run(const std::string& line) { runAtOnce(line); }
};

TEST_F(CameraSimTest, ShippedProfilesHaveTheirModelsCameras) {
  const struct {
    const char* file;
    const char* cameras;
  } cases[] = {
      {"default.json", "front wide, back wide torch, back ultra"},
      {"iphone-11-pro.json", "front wide, back wide torch, back tele, back ultra"},
      {"iphone-se.json", "front wide, back wide torch"},
      {"ipad.json", "front wide, back wide"},
      // Without a cameras section of their own: their model's.
      {"iphone-x.json", "front wide, back wide torch, back tele"},
      {"iphone-xs.json", "front wide, back wide torch, back tele"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The profiles are applied one after another with no reset here, so each must replace the
    // camera list. If it added to it, iphone-se.json would still show the telephoto of the
    // iphone-11-pro.json row before it.
    applyProfile(loadProfile(kDevices + c.file));
    EXPECT_EQ(camerasText(), c.cameras);
    EXPECT_EQ(simulatedHardware<CaptureHardware>().captureLatencyMs, 200);
    EXPECT_EQ(outcomeText(), "ok");
  }
}

TEST_F(CameraSimTest, TheCamerasSectionReadsEveryKey) {
  applyProfile(parseProfile(R"({"cameras": {
      "devices": [{"type": "telephoto", "position": "back", "torch": true,
                   "inputFault": "Lens cracked", "torchLockFault": "Torch stuck"},
                  {"type": "wideAngle", "position": "front"}],
      "microphone": false, "captureLatencyMs": 1500, "capture": "empty"}})",
                            "p.json"));
  // The cameras come out in the profile's own order, back before front here, and the second one
  // shows no torch because its entry does not name one.
  EXPECT_EQ(camerasText(), "back tele torch failing(Lens cracked) torch-failing(Torch stuck), front wide");
  EXPECT_FALSE(simulatedHardware<CaptureHardware>().hasMicrophone);
  EXPECT_EQ(simulatedHardware<CaptureHardware>().captureLatencyMs, 1500);
  EXPECT_EQ(outcomeText(), "empty");

  // An empty list is a phone without cameras.
  applyProfile(parseProfile(R"({"cameras": {"devices": []}})", "p.json"));
  EXPECT_EQ(camerasText(), "");
}

// The steps build on each other. After "camera rear failing" the fault stays through "camera front
// working", until "camera rear working" clears it. "rear" is the back wide camera; the ultra wide
// one is untouched. A fitted telephoto goes to the end of the list.
TEST_F(CameraSimTest, CameraCaptureAndPermissionCommandsChangeTheHardware) {
  const struct {
    const char* line;
    const char* cameras;
    const char* outcome;
  } steps[] = {
      {"camera front missing", "front wide missing, back wide torch, back ultra", "ok"},
      {"camera rear failing",
       "front wide missing, back wide torch failing(Cannot use this camera), back ultra", "ok"},
      {"camera front working",
       "front wide, back wide torch failing(Cannot use this camera), back ultra", "ok"},
      {"camera rear working", "front wide, back wide torch, back ultra", "ok"},
      // A lens the phone does not have is fitted when it is to work, and nothing when it goes.
      {"camera telephoto missing", "front wide, back wide torch, back ultra", "ok"},
      {"camera telephoto working", "front wide, back wide torch, back ultra, back tele", "ok"},
      {"capture empty", "front wide, back wide torch, back ultra, back tele", "empty"},
      {"capture error", "front wide, back wide torch, back ultra, back tele", "error"},
      {"capture ok", "front wide, back wide torch, back ultra, back tele", "ok"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    run(step.line);
    EXPECT_EQ(camerasText(), step.cameras);
    EXPECT_EQ(outcomeText(), step.outcome);
  }
  run("permission camera denied");
  EXPECT_EQ(simulatedHardware<CaptureHardware>().cameraStatus, AVAuthorizationStatus::Denied);
  run("permission camera authorized");
  EXPECT_EQ(simulatedHardware<CaptureHardware>().cameraStatus, AVAuthorizationStatus::Authorized);
}

// The steps share one device: "torch missing" drops the word together with the fault left by
// "torch failing", and "torch working" brings back a torch with no fault.
TEST_F(CameraSimTest, TheTorchCommandsChangeTheDefaultCamerasTorch) {
  const struct {
    const char* line;
    const char* cameras;
  } steps[] = {
      {"torch failing", "front wide, back wide torch torch-failing(The torch cannot be configured), back ultra"},
      {"torch missing", "front wide, back wide, back ultra"},
      {"torch working", "front wide, back wide torch, back ultra"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.line);
    run(step.line);
    EXPECT_EQ(camerasText(), step.cameras);
  }
  // A torch that goes is off.
  simulatedHardware<CaptureHardware>().cameras[1].torchMode = AVCaptureTorchMode::On;
  // The last step above left the back wide camera, index 1, with a working torch again. It was
  // just switched on by hand, so the Off below can come from this command alone.
  run("torch missing");
  EXPECT_EQ(simulatedHardware<CaptureHardware>().cameras[1].torchMode, AVCaptureTorchMode::Off);
}

TEST_F(CameraSimTest, ShowHoldsACodeUpToTheCamerasAndNothingTakesItAway) {
  run("show qr \"https://example.com/a b\"");
  // This is a reference into the live hardware and not a copy, so it must not be dereferenced
  // after "show nothing" empties it. The ASSERT ends the test before the uses below if nothing is
  // held.
  const auto& held = simulatedHardware<CaptureHardware>().heldUp;
  ASSERT_TRUE(held);
  // The picture is the code of that text.
  const auto expected = qrCodePicture("https://example.com/a b");
  EXPECT_EQ(held->size, expected->size);
  EXPECT_EQ(held->modules, expected->modules);
  run("show nothing");
  EXPECT_FALSE(simulatedHardware<CaptureHardware>().heldUp);
}

TEST_F(CameraSimTest, ABadShowOrTorchLineSaysWhatTheCommandTakes) {
  // The command is a std::string because one row is built at run time. Its 8000 characters are
  // more than the largest QR code holds in any mode, 7089 digits being the most.
  const std::pair<std::string, const char*> cases[] = {
      {"show", "s.txt:1: show: missing qr and the code's text, or nothing (usage: show qr \"TEXT\" "
               "| show nothing)"},
      {"show qr", "s.txt:1: show: missing the code's text (usage: show qr \"TEXT\" | show nothing)"},
      {"show barcode \"1\"", "s.txt:1: show: 'barcode' is not qr or nothing (usage: show qr \"TEXT\" "
                             "| show nothing)"},
      {"show qr \"" + std::string(8000, 'x') + "\"",
       "s.txt:1: show: the text is too long for a QR code (usage: show qr \"TEXT\" | show nothing)"},
      {"torch on", "s.txt:1: torch: 'on' is not working, failing or missing (usage: torch "
                   "working|failing|missing)"},
  };
  for (const auto& [line, message] : cases) {
    // Cut to 40 characters, or the row with 8000 letters would fill the output of a failure.
    SCOPED_TRACE(line.substr(0, 40));
    EXPECT_EQ(commandErrorOf(line), message);
  }
}

}  // namespace
}  // namespace dvz::simtest
