#include "sim/camera_profile.h"

#include "sim/camera_names.h"
#include "sim/profile_bounds.h"

namespace dvz {
namespace {

// More than a capture ever takes: ten seconds.
constexpr std::int64_t kLongestLatencyMs = 10'000;

}  // namespace

void readCamerasSection(ProfileObject& cameras, SimulatedDevice& hardware, DeviceInfo&) {
  CaptureHardware& capture = hardware.get<CaptureHardware>();
  std::vector<SimulatedCamera> devices;
  const bool listed =
      cameras.readObjects("devices", kMostCameras, [&devices](ProfileObject& entry) {
        SimulatedCamera camera;
        entry.readName("type", camera.type, cameraTypeNames());
        entry.readName("position", camera.position, cameraPositionNames());
        entry.readBool("torch", camera.hasTorch);
        entry.readTextOrNull("inputFault", camera.inputFault);
        entry.readTextOrNull("torchLockFault", camera.torchLockFault);
        devices.push_back(std::move(camera));
      });
  if (listed) capture.cameras = std::move(devices);
  cameras.readBool("microphone", capture.hasMicrophone);
  cameras.readWholeNumber("captureLatencyMs", capture.captureLatencyMs, 0, kLongestLatencyMs);
  cameras.readName("capture", capture.captureOutcome, captureOutcomeNames());
}

}  // namespace dvz
