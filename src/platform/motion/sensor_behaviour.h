#pragma once

namespace dvz {

// How a present sensor of the simulated device (a motion sensor, the barometer) behaves once its
// stream starts.
enum class CMSensorBehaviour {
  Working,   // the first sample arrives after a short latency, then one per update interval
  Silent,    // the stream runs but never delivers a sample
  Stopping,  // the stream delivers, then stops by itself after a while
};

}  // namespace dvz
