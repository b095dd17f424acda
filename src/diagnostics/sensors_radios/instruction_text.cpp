/*
 * Joins the runs in order into one text, with the two fonts made once before the loop; no
 * separator is added, so runs carry their own spaces and line breaks, and an empty list gives an
 * empty text.
 */
#include "diagnostics/sensors_radios/instruction_text.h"

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace dvz {

NSAttributedString instructionText(const std::vector<std::pair<std::string, bool>>& runs,
                                   double size) {
  const UIFont regular = UIFont::systemFontOfSize(size);
  const UIFont bold = UIFont::boldSystemFontOfSize(size);
  NSAttributedString text;
  for (const auto& [run, isBold] : runs) {
    text.appendAttributedString(NSAttributedString(run, {isBold ? bold : regular,
                                                         UIColor::blackColor()}));
  }
  return text;
}

}  // namespace dvz
