#pragma once

#include "platform/ui/view_controller.h"

namespace dvz {

// The Dead Pixel test's colour page: nothing but its root view, whose colour fills the screen,
// shown without the status bar and the home indicator. One is made for each run of the colours.
class DeadPixelViewController : public UIViewController {
 public:
  bool prefersStatusBarHidden() const override { return true; }
  bool prefersHomeIndicatorAutoHidden() const override { return true; }
};

}  // namespace dvz
