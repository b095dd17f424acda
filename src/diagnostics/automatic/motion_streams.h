#pragma once

#include "platform/motion/motion_manager.h"

namespace dvz {

// What the automatic tests use of one stream of the screen's motion manager: its interval, its
// availability, its start, whether a sample has come, whether it runs, and its stop.
struct MotionStreamOps {
  double CMMotionManager::*interval;
  bool (CMMotionManager::*available)() const;
  void (CMMotionManager::*start)();
  bool (*hasSample)(const CMMotionManager&);
  bool (CMMotionManager::*active)() const;
  void (CMMotionManager::*stop)();
};

const MotionStreamOps& motionStreamOps(CMMotionStream stream);

}  // namespace dvz
