#pragma once

#include <string>

namespace dvz {

// True for the models that have a 3.5 mm headphone jack, by their marketing name.
bool modelHasHeadphoneJack(const std::string& modelName);

}  // namespace dvz
