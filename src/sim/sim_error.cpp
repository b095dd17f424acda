#include "sim/sim_error.h"

#include "platform/foundation/string_encoding.h"

namespace dvz {

std::string shortQuote(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // Cut at a character boundary of the UTF-8 text.
  std::size_t cut = limit;
  while (cut > 0 && isUtf8Continuation(text[cut])) --cut;
  return text.substr(0, cut) + "...";
}

}  // namespace dvz
