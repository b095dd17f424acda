#include "sim/model_defaults.h"

#include <algorithm>
#include <vector>

#include "platform/capture/capture_hardware.h"
#include "platform/device/model_names.h"
#include "platform/device/model_parts.h"
#include "platform/media/silent_switch_hardware.h"

namespace dvz {
namespace {

bool named(const std::string& model, const char* family) {
  return model.find(family) != std::string::npos;
}

// The camera of `type` at `position` as `before` has it, or a fresh one.
SimulatedCamera cameraLike(const std::vector<SimulatedCamera>& before,
                           const AVCaptureDeviceType& type, AVCaptureDevicePosition position) {
  const auto it = std::find_if(before.begin(), before.end(), [&](const SimulatedCamera& c) {
    return c.type == type && c.position == position;
  });
  if (it != before.end()) return *it;
  SimulatedCamera camera;
  camera.type = type;
  camera.position = position;
  return camera;
}

std::vector<SimulatedCamera> modelCameras(const std::string& model,
                                          const std::vector<SimulatedCamera>& before) {
  std::vector<SimulatedCamera> cameras;
  if (!named(model, "iPhone") && !named(model, "iPad") && !named(model, "iPod")) return cameras;
  const auto back = AVCaptureDevicePosition::Back;
  cameras.push_back(cameraLike(before, AVCaptureDeviceTypeBuiltInWideAngleCamera,
                               AVCaptureDevicePosition::Front));
  cameras.push_back(cameraLike(before, AVCaptureDeviceTypeBuiltInWideAngleCamera, back));
  if (named(model, "iPhone")) cameras.back().hasTorch = true;
  if (modelHasMacroCamera(model)) {
    cameras.push_back(cameraLike(before, AVCaptureDeviceTypeBuiltInTelephotoCamera, back));
  }
  if (modelHasUltrawideCamera(model)) {
    cameras.push_back(cameraLike(before, AVCaptureDeviceTypeBuiltInUltraWideCamera, back));
  }
  return cameras;
}

}  // namespace

void giveModelDefaults(const std::string& machine, SimulatedDevice& hardware) {
  const std::string model = modelNameForIdentifier(machine);
  CaptureHardware& capture = hardware.get<CaptureHardware>();
  capture.cameras = modelCameras(model, capture.cameras);
  SilentSwitchHardware& buttons = hardware.get<SilentSwitchHardware>();
  buttons.actionButton = modelHasActionButton(model);
  buttons.muteSwitch = modelHasMuteSwitch(model) && !buttons.actionButton;
}

}  // namespace dvz
