#include "sim/sim_error.h"

namespace dvz {

std::string shortQuote(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Cut at a character boundary of the UTF-8 text.
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut) + "...";
}

}  // namespace dvz
