#pragma once

#include <string>

namespace dvz {

// Whether a model, by its marketing name, has the telephoto (shown as macro) camera or the
// ultra-wide camera.
bool modelHasMacroCamera(const std::string& modelName);
bool modelHasUltrawideCamera(const std::string& modelName);

}  // namespace dvz
