#pragma once

#include <span>
#include <string>
#include <string_view>

namespace dvz {

// One row of the marketing-name table: a machine identifier and the name shown for it.
struct ModelNameEntry {
  std::string_view identifier;
  std::string_view name;
};

// Every identifier the application knows, in table order.
std::span<const ModelNameEntry> modelNameTable();

// The marketing name for a machine identifier (exact, case-sensitive match); an identifier the
// table does not know is returned unchanged, so a newer model still shows something sensible.
std::string modelNameForIdentifier(const std::string& identifier);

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
