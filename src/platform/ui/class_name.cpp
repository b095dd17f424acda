/*
 * Turns a C++ type into its dotted platform name by demangling it and rewriting the scopes.
 */
#include "platform/ui/class_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace dvz {

std::string platformClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  const std::string_view full = status == 0 && demangled ? demangled.get() : type.name();
  std::string name;
  for (std::size_t i = 0; i < full.size();) {
    bool skipped = false;
    for (std::string_view prefix : {"dvz::", "(anonymous namespace)::"}) {
      if (full.substr(i, prefix.size()) == prefix) {
        i += prefix.size();
        skipped = true;
      }
    }
    // Starts over because another prefix or the end of the text may follow the one just skipped.
    if (skipped) continue;
    if (full.substr(i, 2) == "::") {
      name += '.';
      i += 2;
    } else {
      name += full[i++];
    }
  }
  return name;
}

}  // namespace dvz
