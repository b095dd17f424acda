#pragma once

#include <string>

namespace dvz {

// Which parts a model has, by its marketing name (modelNameForIdentifier): the one table of each
// that the application's tests decide by and the simulated device is made from.

// Keys and switches.
// A Home button: every model but the ones named without it (the iPhone 16 models have one here).
bool modelHasHomeButton(const std::string& modelName);
// A ring/silent switch, or the Action Button in its place: every iPhone and the older iPads.
bool modelHasMuteSwitch(const std::string& modelName);
// The Action Button: the iPhone 15 Pro and the iPhone 16 models.
bool modelHasActionButton(const std::string& modelName);

// A 3.5 mm headphone jack.
bool modelHasHeadphoneJack(const std::string& modelName);

// The rear cameras beside the wide one: the telephoto (shown as macro) and the ultra-wide.
bool modelHasMacroCamera(const std::string& modelName);
bool modelHasUltrawideCamera(const std::string& modelName);

// A screen that senses how hard it is pressed (3D Touch): exactly the nine names from the
// iPhone 6s to the iPhone XS Max.
bool modelHas3DTouch(const std::string& modelName);

}  // namespace dvz
