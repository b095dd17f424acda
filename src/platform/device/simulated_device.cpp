#include "platform/device/simulated_device.h"

namespace dvz {
namespace {

SimulatedDevice* gInstalled = nullptr;

SimulatedDevice& fallbackDevice() {
  // Lives as long as the process, as the services that read it do.
  static auto& device = *new SimulatedDevice;
  return device;
}

}  // namespace

SimulatedDevice& SimulatedDevice::current() {
  return gInstalled ? *gInstalled : fallbackDevice();
}

void SimulatedDevice::install(SimulatedDevice* device) { gInstalled = device; }

}  // namespace dvz
