#pragma once

#include <vector>

#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The motion and fitness permission, shared by every motion service that reports it.
enum class CMAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

// CMSensorRecorder. Asking it to record is what puts up the motion permission prompt: while the
// permission is not determined, a record asks the user, and the answer decides the status.
class CMSensorRecorder {
 public:
  static bool isAccelerometerRecordingAvailable();
  static CMAuthorizationStatus authorizationStatus();

  void recordAccelerometerForDuration(double seconds);

  // The simulated device's side: set from the device profile, never by the application.
  struct Simulated {
    bool accelerometerRecordingAvailable = true;
    CMAuthorizationStatus authorizationStatus = CMAuthorizationStatus::NotDetermined;
    PermissionAnswer answer = PermissionAnswer::Allow;  // the user's choice at the prompt
    // The duration of every record asked for, in order (tests).
    std::vector<double> recordedDurations;
  };
  static Simulated& simulated();
  static void resetForTesting();
};

}  // namespace dvz
