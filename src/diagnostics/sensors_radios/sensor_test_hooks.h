#pragma once

#include <functional>
#include <memory>

namespace dvz {

class ViewController;
class UIView;

// The sensor and radio tests are not part of this build yet. Their operations that the runner
// calls do nothing unless a stand-in is installed here (tests install their own).
struct SensorTestHooks {
  std::function<void(ViewController&)> startFingerprintSensorTest;
  std::function<void(ViewController&)> centralManagerDidUpdateState;
};

SensorTestHooks& sensorTestHooks();

}  // namespace dvz
