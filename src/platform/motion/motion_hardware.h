#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/motion/motion_manager.h"
#include "platform/motion/sensor_behaviour.h"

namespace dvz {

// The motion sensors of the simulated device: set from the device profile and by the operator,
// never by the application, which reaches them only through CMMotionManager.
struct MotionHardware {
  struct Sensor {
    bool available = true;
    CMSensorBehaviour behaviour = CMSensorBehaviour::Working;
    std::int64_t firstSampleMs = 10;   // from the start to the first sample
    std::int64_t stopsAfterMs = 500;   // from the start, for a Stopping sensor
  };
  std::array<Sensor, kMotionStreamCount> sensors{};
  // What the sensors read: a device lying still, face up.
  CMAcceleration acceleration{0, 0, -1};
  CMRotationRate rotationRate{};
  CMMagneticField magneticField{20, -5, -40};
  CMAttitude attitude{};
  CMAcceleration gravity{0, 0, -1};
  // Every start and stop of every manager, as "start accelerometer", "stop device motion", ...
  // (tests).
  std::vector<std::string> calls;

  Sensor& sensor(CMMotionStream stream) { return sensors[static_cast<std::size_t>(stream)]; }
  void keepRecorded(MotionHardware& live) { calls = std::move(live.calls); }

  // The operator's switches, which also act on running streams: a sensor that goes missing or
  // starts stopping stops every running stream of its kind at once; one that goes silent
  // delivers nothing more.
  static void setBehaviour(CMMotionStream stream, CMSensorBehaviour behaviour);
  static void setAvailable(CMMotionStream stream, bool available);
  // The device is turned and held still: the accelerometer reads `gravity` (nothing else moves
  // it) and device motion reads the new attitude and gravity. Every running stream that has had
  // its first sample takes one at once; those with a handler hand it over as well.
  static void turnTo(const CMAcceleration& gravity, const CMAttitude& attitude);
};

}  // namespace dvz
