#pragma once

#include <string>

namespace dvz {

// The titles of the three touch tests' pages, which are also their list names: the touch dispatch
// picks the running test by the title alone.
inline const std::string kMultitouchTitle = "Multitouch";
inline const std::string kScreenTouchTitle = "Screen Touch";
inline const std::string kForceTouchTitle = "Force Touch";

// The images the touch tests show.
void registerTouchTestImages();

}  // namespace dvz
