/*
 * Keeps track of which simulated device the services read and replaces one device's pieces with
 * copies of another's. The installed pointer is not owned, so the device behind it must outlive
 * its use.
 */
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

void SimulatedDevice::adopt(const SimulatedDevice& wanted) {
  if (this == &wanted) return;
  std::map<std::type_index, std::unique_ptr<AnyPiece>> pieces;
  for (const auto& [type, piece] : wanted.pieces_) pieces.emplace(type, piece->clone());
  // Each live piece hands its records to its successor before the swap destroys it.
  for (auto& [type, live] : pieces_) {
    auto it = pieces.find(type);
    if (it == pieces.end()) it = pieces.emplace(type, live->fresh()).first;
    it->second->keepRecorded(*live);
  }
  pieces_ = std::move(pieces);
}

}  // namespace dvz
