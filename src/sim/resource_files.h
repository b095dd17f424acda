#pragma once

#include <cstdint>
#include <string>

namespace dvz {

// No profile or script comes near this size.
constexpr std::uintmax_t kLargestTextFile = 16 * 1024 * 1024;

// Reads a whole regular file of at most kLargestTextFile bytes; SimError naming the file and why
// when it cannot be opened or read, is not a regular file (a folder, a named pipe, a device) or is
// larger. `what` names it in the message ("device profile", "script").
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
