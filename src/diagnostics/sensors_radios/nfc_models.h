#pragma once

#include <string>

namespace dvz {

// Whether a model, by its marketing name, has an NFC reader that reads NDEF tags.
bool hasNFC(const std::string& modelName);

}  // namespace dvz
