#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dvz {

// The keyed archive of one string, in the layout the platform's keyed archiver writes: a binary
// property list {"$version": 100000, "$archiver": "NSKeyedArchiver", "$top": {"root": UID 1},
// "$objects": ["$null", text]}. `text` is UTF-8; ASCII text is stored as an ASCII string, any
// other text as UTF-16. `text` must be valid UTF-8 (the library converts it blindly) and ends at
// its first NUL (the library takes C strings).
std::vector<std::uint8_t> archivedDataWithRootObject(const std::string& text);

// Reads back the root string of such an archive (the station's side). Anything else, from
// garbage bytes to a well-formed archive whose root is not a string, gives nullopt.
std::optional<std::string> unarchiveRootString(const std::uint8_t* data, std::size_t size);

class NSKeyedArchiver {
 public:
  static std::vector<std::uint8_t> archivedDataWithRootObject(const std::string& text) {
    return dvz::archivedDataWithRootObject(text);
  }
};

}  // namespace dvz
