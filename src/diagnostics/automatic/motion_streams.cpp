/*
 * Maps a motion stream to a row of pointers to the motion manager's members, so that one test
 * routine can probe and stop whichever stream it is given.
 */
#include "diagnostics/automatic/motion_streams.h"

namespace dvz {

const MotionStreamOps& motionStreamOps(CMMotionStream stream) {
  using M = CMMotionManager;
  // In the order of CMMotionStream.
  static const MotionStreamOps ops[kMotionStreamCount] = {
      {&M::accelerometerUpdateInterval, &M::isAccelerometerAvailable,
       &M::startAccelerometerUpdates, [](const M& m) { return m.accelerometerData() != nullptr; },
       &M::isAccelerometerActive, &M::stopAccelerometerUpdates},
      {&M::gyroUpdateInterval, &M::isGyroAvailable, &M::startGyroUpdates,
       [](const M& m) { return m.gyroData() != nullptr; }, &M::isGyroActive, &M::stopGyroUpdates},
      {&M::magnetometerUpdateInterval, &M::isMagnetometerAvailable, &M::startMagnetometerUpdates,
       [](const M& m) { return m.magnetometerData() != nullptr; }, &M::isMagnetometerActive,
       &M::stopMagnetometerUpdates},
      {&M::deviceMotionUpdateInterval, &M::isDeviceMotionAvailable, &M::startDeviceMotionUpdates,
       [](const M& m) { return m.deviceMotion() != nullptr; }, &M::isDeviceMotionActive,
       &M::stopDeviceMotionUpdates},
  };
  // The enum value is the row number, so it must lie below kMotionStreamCount, and a new
  // enumerator needs its row at the same position. The table is static, so the returned reference
  // stays valid.
  return ops[static_cast<std::size_t>(stream)];
}

}  // namespace dvz
