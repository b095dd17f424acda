#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/attributed_string.h"

namespace dvz {

// A page instruction: black runs in the system font at `size`, each regular or bold (true).
NSAttributedString instructionText(const std::vector<std::pair<std::string, bool>>& runs,
                                   double size);

}  // namespace dvz
