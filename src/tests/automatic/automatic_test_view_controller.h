#pragma once

#include <memory>

#include "platform/ui/view_controller.h"

namespace dvz {

// The automatic-tests screen. For now only the two hand-back flags that the runner reads from the
// shared instance when it is shown again; the screen itself comes with the automatic tests.
class AutomaticTestViewController : public UIViewController {
 public:
  // The automatic phase has ended and manual tests follow.
  bool bPerformManualTest = false;
  // The automatic phase has ended and the list has no manual test.
  bool bSkipManualTest = false;
};

// The never-shown instance that carries the hand-back flags; made on first use.
std::shared_ptr<AutomaticTestViewController> sharedAutomaticTestViewController();

// Forgets the shared instance (test isolation).
void resetSharedAutomaticTestViewControllerForTesting();

}  // namespace dvz
