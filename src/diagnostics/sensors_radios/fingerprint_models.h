#pragma once

#include <string>

namespace dvz {

// The models whose biometric test asks for a fingerprint, and those that ask for the face, by
// marketing name. A model in both lists takes the fingerprint path: it is asked first.
bool hasTouchID(const std::string& modelName);
bool hasFaceID(const std::string& modelName);

}  // namespace dvz
