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

// Reads a whole file; SimError naming the file when it cannot be read.
std::string readTextFile(const std::string& path, const std::string& what);

// A profile or script named without a folder may be one of ours: "ipad" or "ipad.json" finds
// resources/devices/ipad.json when no such file is in the working folder.
std::string resolveResource(const std::string& name, const std::string& folder,
                            const std::string& extension);

}  // namespace dvz
