#pragma once

#include <optional>
#include <string>

namespace dvz {

// The generation of a radio access technology ("5G", "4G", "3G" or "2G"), by its exact text; none
// when no technology is reported or it is none of these. The two 5G technologies count only where
// `knowsNR`.
std::optional<std::string> radioGeneration(const std::optional<std::string>& technology,
                                           bool knowsNR);

}  // namespace dvz
