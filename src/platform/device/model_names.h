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

}  // namespace dvz
