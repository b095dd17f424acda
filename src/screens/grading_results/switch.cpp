/*
 * Sets the scale outright on each draw, so repeated draws do not compound it.
 */
#include "screens/grading_results/switch.h"

#include "core/screen_constants.h"

namespace dvz {

void Switch::drawRect(CGRect rect) {
  UISwitch::drawRect(rect);
  const double scale = modelIsIPad() ? 0.9 : 0.75;
  transform = CGAffineTransformMakeScale(scale, scale);
}

}  // namespace dvz
