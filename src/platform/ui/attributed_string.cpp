/*
 * Builds styled text as a list of runs and reads it back, either as the joined plain text or in a
 * printed form for diagnostics.
 */
#include "platform/ui/attributed_string.h"

namespace dvz {

NSAttributedString::NSAttributedString(std::string text, NSAttributedStringAttributes attributes) {
  runs_.push_back(Run{std::move(text), std::move(attributes)});
}

void NSAttributedString::appendAttributedString(const NSAttributedString& other) {
  runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
}

std::string NSAttributedString::string() const {
  std::string text;
  for (const auto& run : runs_) text += run.text;
  return text;
}

std::ostream& operator<<(std::ostream& os, const NSAttributedString& s) {
  for (const auto& run : s.runs()) {
    // An unset attribute is left out, so "Hi" with neither prints as ["Hi"].
    os << "[\"" << run.text << "\"";
    if (run.attributes.font) os << " " << *run.attributes.font;
    if (run.attributes.foregroundColor) os << " " << *run.attributes.foregroundColor;
    os << "]";
  }
  return os;
}

}  // namespace dvz
