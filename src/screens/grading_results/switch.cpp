#include "screens/grading_results/switch.h"

#include "core/device_model.h"

namespace dvz {

void Switch::drawRect(CGRect rect) {
  UISwitch::drawRect(rect);
  const double scale = modelName().find("iPad") != std::string::npos ? 0.9 : 0.75;
  transform = CGAffineTransformMakeScale(scale, scale);
}

}  // namespace dvz
