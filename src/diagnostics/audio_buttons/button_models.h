#pragma once

#include <string>

namespace dvz {

// Which keys and switches a model has, by its marketing name.
// A Home button: every model but the ones named without it (the iPhone 16 models have one here).
bool modelHasHomeButton(const std::string& modelName);
// A ring/silent switch, or the Action Button in its place: every iPhone and the older iPads.
bool modelHasMuteSwitch(const std::string& modelName);
// The Action Button: the iPhone 15 Pro and the iPhone 16 models.
bool modelHasActionButton(const std::string& modelName);

}  // namespace dvz
