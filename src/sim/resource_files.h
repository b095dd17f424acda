#pragma once

#include <string>

namespace dvz {

// Reads a whole file; SimError naming the file when it cannot be read.
std::string readTextFile(const std::string& path, const std::string& what);

// A profile or script named without a folder may be one of ours: "ipad" or "ipad.json" finds
// resources/devices/ipad.json when no such file is in the working folder.
std::string resolveResource(const std::string& name, const std::string& folder,
                            const std::string& extension);

}  // namespace dvz
