/*
 * Returns the key unchanged as the text to show.
 */
#include "platform/foundation/localized.h"

namespace dvz {

std::string NSLocalizedString(const std::string& key, const std::string& /*comment*/) {
  return key;
}

}  // namespace dvz
