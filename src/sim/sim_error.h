#pragma once

#include <stdexcept>
#include <string>

namespace dvz {

// A fault in what the operator gave the simulator (options, a device profile, a script line). The
// message is complete and ready for the terminal: it names the file, the line or key, and what is
// wrong ("script.txt:3: unknown command 'tapp'").
class SimError : public std::runtime_error {
 public:
  explicit SimError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace dvz
