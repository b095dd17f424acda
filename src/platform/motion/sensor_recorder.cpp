#include "platform/motion/sensor_recorder.h"

namespace dvz {

CMSensorRecorder::Simulated& CMSensorRecorder::simulated() {
  static Simulated settings;
  return settings;
}

void CMSensorRecorder::resetForTesting() { simulated() = Simulated{}; }

bool CMSensorRecorder::isAccelerometerRecordingAvailable() {
  return simulated().accelerometerRecordingAvailable;
}

CMAuthorizationStatus CMSensorRecorder::authorizationStatus() {
  return simulated().authorizationStatus;
}

void CMSensorRecorder::recordAccelerometerForDuration(double seconds) {
  simulated().recordedDurations.push_back(seconds);
  if (simulated().authorizationStatus != CMAuthorizationStatus::NotDetermined) return;
  PermissionPrompts::ask(PermissionKind::Motion, simulated().answer, [](bool allow) {
    simulated().authorizationStatus =
        allow ? CMAuthorizationStatus::Authorized : CMAuthorizationStatus::Denied;
  });
}

}  // namespace dvz
