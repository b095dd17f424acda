#pragma once

#include <cstddef>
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

// At most `limit` bytes of `text` (cut at a character), with "..." when cut: how error messages
// quote what a profile or a script line says.
std::string shortQuote(const std::string& text, std::size_t limit = 40);

}  // namespace dvz
