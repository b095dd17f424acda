/*
 * Answers every call from the simulated device's shared hardware record, since the recorder object
 * holds no state of its own.
 */
#include "platform/motion/sensor_recorder.h"

#include "platform/device/simulated_device.h"
#include "platform/motion/sensor_recorder_hardware.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {
namespace {

SensorRecorderHardware& hardware() { return simulatedHardware<SensorRecorderHardware>(); }

}  // namespace

bool CMSensorRecorder::isAccelerometerRecordingAvailable() {
  return hardware().accelerometerRecordingAvailable;
}

CMAuthorizationStatus CMSensorRecorder::authorizationStatus() {
  return hardware().authorizationStatus;
}

void CMSensorRecorder::recordAccelerometerForDuration(double seconds) {
  // Noted before the permission check, so a request made while denied is still in the list.
  hardware().recordedDurations.push_back(seconds);
  if (hardware().authorizationStatus != CMAuthorizationStatus::NotDetermined) return;
  // The lambda captures nothing and looks the hardware up again, so it does not depend on this
  // recorder still existing.
  PermissionPrompts::ask(PermissionKind::Motion, hardware().answer, [](bool allow) {
    hardware().authorizationStatus =
        allow ? CMAuthorizationStatus::Authorized : CMAuthorizationStatus::Denied;
  });
}

}  // namespace dvz
