/*
 * Parses the camera, capture, show and torch commands and applies them to the one CaptureHardware
 * of the simulated device. Each parser turns its words into values first and captures them in a
 * step, so the hardware changes only when the step runs. Words become values by their position in
 * a list, so the order of each list and of the enum or table behind it must agree.
 */
#include "sim/camera_commands.h"

#include <string>

#include "platform/capture/capture_hardware.h"
#include "platform/capture/qr_code.h"
#include "platform/device/simulated_device.h"
#include "sim/camera_names.h"
#include "sim/operator_step.h"

namespace dvz {
namespace {

// In the order of the words in parseCameraCommand, which casts the index: "failing" is 2 and so
// Failing. TorchState below has its own, different order.
enum class CameraState { Working, Missing, Failing };

// Every camera of that type and position takes the state; a working or failing camera that the
// phone did not have is fitted.
void setCamera(const NamedCamera& named, CameraState state) {
  auto& cameras = simulatedHardware<CaptureHardware>().cameras;
  bool found = false;
  for (SimulatedCamera& camera : cameras) {
    if (camera.type != named.type || camera.position != named.position) continue;
    found = true;
    // A missing camera keeps its entry, so its torch settings and input fault are still there if
    // it comes back. Only Working clears the fault.
    camera.missing = state == CameraState::Missing;
    if (state == CameraState::Working) camera.inputFault.reset();
    if (state == CameraState::Failing) camera.inputFault = std::string(kCameraInputFault);
  }
  // A camera that is not in the list is already missing, so nothing is added for it. The other two
  // states go on to add one.
  if (found || state == CameraState::Missing) return;
  SimulatedCamera fitted;
  fitted.type = named.type;
  fitted.position = named.position;
  if (state == CameraState::Failing) fitted.inputFault = std::string(kCameraInputFault);
  cameras.push_back(fitted);
}

std::vector<std::string_view> cameraWords() {
  std::vector<std::string_view> words;
  for (const NamedCamera& camera : namedCameras()) words.push_back(camera.name);
  return words;
}

// The order matches the words in parseTorchCommand, where "missing" is 2.
enum class TorchState { Working, Failing, Missing };

// The torch is the default video camera's: the back wide-angle one.
void setTorch(TorchState state) {
  for (SimulatedCamera& camera : simulatedHardware<CaptureHardware>().cameras) {
    if (camera.type != AVCaptureDeviceTypeBuiltInWideAngleCamera ||
        camera.position != AVCaptureDevicePosition::Back) {
      continue;
    }
    camera.hasTorch = state != TorchState::Missing;
    // A torch that is taken away must not stay recorded as lit.
    if (!camera.hasTorch) camera.torchMode = AVCaptureTorchMode::Off;
    if (state == TorchState::Failing) {
      camera.torchLockFault = std::string(kTorchLockFault);
    } else {
      // Reached for Missing as well as Working, so an earlier lock fault does not outlast the
      // torch.
      camera.torchLockFault.reset();
    }
  }
}

}  // namespace

OperatorStepPtr parseShowCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "qr and the code's text, or nothing");
  if (args.oneOf(0, {"qr", "nothing"}) == 1) {
    // The first check lets two arguments through for `qr`; this one refuses `show nothing "TEXT"`.
    args.expectCount(1, 1, "nothing alone");
    return makeChangeStep([] { simulatedHardware<CaptureHardware>().heldUp.reset(); });
  }
  args.expectCount(2, 2, "the code's text");
  // The picture is made while parsing, so a text that is too long is reported then, and the step
  // only hands over the finished picture.
  const auto picture = qrCodePicture(args.text(1));
  if (!picture) args.fail("the text is too long for a QR code");
  return makeChangeStep([picture] { simulatedHardware<CaptureHardware>().heldUp = picture; });
}

OperatorStepPtr parseTorchCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "working, failing or missing");
  const auto state = static_cast<TorchState>(args.oneOf(0, {"working", "failing", "missing"}));
  return makeChangeStep([state] { setTorch(state); });
}

OperatorStepPtr parseCameraCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the camera and working, missing or failing");
  // The index from cameraWords fits namedCameras because the words are taken from it in order:
  // `camera rear missing` gives 1, the back wide-angle camera.
  const NamedCamera named = namedCameras()[args.oneOf(0, cameraWords())];
  const auto state = static_cast<CameraState>(args.oneOf(1, {"working", "missing", "failing"}));
  return makeChangeStep([named, state] { setCamera(named, state); });
}

OperatorStepPtr parseCaptureCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "ok, empty or error");
  const PhotoCaptureOutcome outcome =
      captureOutcomeNames()[args.oneOf(0, wordsOf(captureOutcomeNames()))].second;
  return makeChangeStep([outcome] { simulatedHardware<CaptureHardware>().captureOutcome = outcome; });
}

const std::vector<CommandDefinition>& cameraCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"camera", "camera NAME working|missing|failing",
       "make camera NAME (front, rear, telephoto, ultrawide) work, take it away, or make its "
       "input fail",
       parseCameraCommand},
      {"capture", "capture ok|empty|error",
       "end photo captures from now on with the picture, with no photo data, or with an error",
       parseCaptureCommand},
      {"show", "show qr \"TEXT\" | show nothing",
       "hold a QR code carrying TEXT up to the cameras, or take it away", parseShowCommand},
      {"torch", "torch working|failing|missing",
       "the default camera's torch works, fails when it is configured, or is not there",
       parseTorchCommand},
  };
  return commands;
}

}  // namespace dvz
