/*
 * Reads a font's weight from its name, by a case-sensitive search for "Bold", and formats its
 * description.
 */
#include "platform/ui/font.h"

#include <sstream>

namespace dvz {

UIFont UIFont::fontWithName(const std::string& name, double pointSize) {
  return {name, pointSize, name.find("Bold") != std::string::npos};
}

std::string UIFont::description() const {
  std::ostringstream os;
  os << name_ << " " << pointSize_;
  return os.str();
}

}  // namespace dvz
