#pragma once

#include <string>
#include <typeinfo>

namespace dvz {

// The platform name of a class from its C++ type: its enclosing scopes but `dvz` (and anonymous
// namespaces) joined by dots. "dvz::MPVolumeSlider" gives "MPVolumeSlider", a nested
// "dvz::ViewController::MyMainSkipButton" gives "ViewController.MyMainSkipButton".
std::string platformClassName(const std::type_info& type);

}  // namespace dvz
