#pragma once

namespace dvz {

// CMMotionManager: the source of accelerometer, gyroscope and device-motion samples.
class CMMotionManager {
 public:
  virtual ~CMMotionManager() = default;
};

}  // namespace dvz
