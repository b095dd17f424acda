#pragma once

#include <string>

namespace dvz {

// Reads a whole file; SimError naming the file when it cannot be read.
std::string readTextFile(const std::string& path, const std::string& what);

// A profile or script named without a folder may be one of ours: "ipad" or "ipad.json" finds
// resources/devices/ipad.json when no such file is in the working folder.
std::string resolveResource(const std::string& name, const std::string& folder,
                            const std::string& extension);
// The same, for a file that must exist: SimError saying where it was looked for when a bare name
// finds nothing ("no such device profile: looked for ipd in the working folder and for
// .../resources/devices/ipd.json"). A name with a folder is left for the reader to open.
std::string findResource(const std::string& name, const std::string& folder,
                         const std::string& extension, const std::string& what);

}  // namespace dvz
