#pragma once

#include <string>

#include "platform/device/model_names.h"

namespace dvz {

// The machine field of uname: every non-zero byte of the 256-byte field, in order.
std::string machineIdentifier();

// The device's marketing name, read once at the first call and kept for the life of the process.
std::string modelName();

enum class DeviceClass { SmallIPhone, IPad, Other };

// Small iPhone first ("iPhone 4", "iPhone 5" anywhere, or exactly "iPhone SE"), then iPad.
DeviceClass deviceClassFor(const std::string& model);

// Test-only: forgets the cached modelName(). Use resetDeviceConstantsForTesting(), which clears
// this together with the screen constants.
void resetModelNameForTesting();

}  // namespace dvz
