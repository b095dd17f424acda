#pragma once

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
};

}  // namespace dvz
