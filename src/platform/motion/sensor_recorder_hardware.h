#pragma once

#include <vector>

#include "platform/motion/sensor_recorder.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The motion recorder and the motion permission of the simulated device: set from the device
// profile and by the operator, never by the application, which reaches them only through
// CMSensorRecorder (and the motion services that report the same permission).
struct SensorRecorderHardware {
  bool accelerometerRecordingAvailable = true;
  CMAuthorizationStatus authorizationStatus = CMAuthorizationStatus::NotDetermined;
  PermissionAnswer answer = PermissionAnswer::Allow;  // the user's choice at the prompt
  // The duration of every record asked for, in order (tests).
  std::vector<double> recordedDurations;

  void keepRecorded(SensorRecorderHardware& live) {
    recordedDurations = std::move(live.recordedDurations);
  }
};

}  // namespace dvz
