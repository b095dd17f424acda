#pragma once

#include "platform/ui/switch.h"

namespace dvz {

// The grading screen's on/off switch: drawn smaller than the platform's, more so on phones.
class Switch : public UISwitch {
 public:
  void drawRect(CGRect rect) override;
};

}  // namespace dvz
