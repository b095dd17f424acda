#include "sim/camera_commands.h"

#include <string>

#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "sim/camera_names.h"
#include "sim/operator_step.h"

namespace dvz {
namespace {

enum class CameraState { Working, Missing, Failing };

// Every camera of that type and position takes the state; a working or failing camera that the
// phone did not have is fitted.
void setCamera(const NamedCamera& named, CameraState state) {
  auto& cameras = simulatedHardware<CaptureHardware>().cameras;
  bool found = false;
  for (SimulatedCamera& camera : cameras) {
    if (camera.type != named.type || camera.position != named.position) continue;
    found = true;
    camera.missing = state == CameraState::Missing;
    if (state == CameraState::Working) camera.inputFault.reset();
    if (state == CameraState::Failing) camera.inputFault = std::string(kCameraInputFault);
  }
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

}  // namespace

OperatorStepPtr parseCameraCommand(const CommandArgs& args) {
  args.expectCount(2, 2, "the camera and working, missing or failing");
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
  };
  return commands;
}

}  // namespace dvz
