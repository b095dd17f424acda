#pragma once

#include <string>

#include "platform/ui/geometry.h"

namespace dvz {

// Posted on the default centre, with the main screen as object, each time its brightness changes.
inline const std::string UIScreenBrightnessDidChangeNotification =
    "UIScreenBrightnessDidChangeNotification";

// UIScreen: the device's main screen. Its size comes from the device information, its brightness
// from the simulated panel.
class UIScreen {
 public:
  static UIScreen& mainScreen();

  CGRect bounds() const;
  double scale = 2;

  // 0 to 1. A level outside is clamped; a change posts UIScreenBrightnessDidChangeNotification at
  // once, before the setter returns.
  double brightness() const;
  void setBrightness(double level);

  void resetForTesting() { *this = UIScreen(); }
};

}  // namespace dvz
