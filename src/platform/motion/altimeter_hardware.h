#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/motion/sensor_behaviour.h"

namespace dvz {

// The barometer of the simulated device: set from the device profile and by the operator, never
// by the application, which reaches it only through CMAltimeter.
struct AltimeterHardware {
  bool available = true;
  // Working: updates carry data; Silent: none ever arrive; Stopping: updates stop after
  // `stopsAfterMs`.
  CMSensorBehaviour behaviour = CMSensorBehaviour::Working;
  double pressure = 101.325;  // kPa
  std::int64_t firstUpdateMs = 100;
  std::int64_t updateIntervalMs = 1000;
  std::int64_t stopsAfterMs = 500;
  // Every start and stop of every altimeter, as "start", "stop" (tests).
  std::vector<std::string> calls;

  void keepRecorded(AltimeterHardware& live) { calls = std::move(live.calls); }
};

}  // namespace dvz
