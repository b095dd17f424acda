#pragma once

#include <optional>
#include <string>

namespace dvz {

// The number as a "tel://" URL may carry it. The station's text loses its spaces, "-", ".", "("
// and ")"; what remains must be digits, with at most one "+" in front. None for anything else
// (no digits, another character), which the test cannot dial.
std::optional<std::string> dialableNumber(const std::string& number);

}  // namespace dvz
