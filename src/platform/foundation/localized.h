#pragma once

#include <string>

namespace dvz {

// The application ships one language, so a localisable text is its own key; the comment only
// guides translators.
std::string NSLocalizedString(const std::string& key, const std::string& comment);

}  // namespace dvz
