#pragma once

#include "platform/ui/geometry.h"

namespace dvz {

// UIScreen: the device's main screen. Its size comes from the device information.
class UIScreen {
 public:
  static UIScreen& mainScreen();

  CGRect bounds() const;
  double scale = 2;
  double brightness = 0.5;  // 0 to 1

  void resetForTesting() { *this = UIScreen(); }
};

}  // namespace dvz
