// The runner hands over to the Battery Drain screen: its records and grading items go with it,
// and the screen's endings go on to grading themselves.
#include "core/run_state.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/battery_drain_vc.h"

namespace dvz {

void ViewController::startBatteryDrainTest() {
  // The screen reports on its own; nothing of the runner's attempt may end it.
  endAttempt();
  auto shared = sharedViewController();
  shared->TestResult = TestResult;
  shared->GradingList = GradingList;
  auto screen = UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
      kBatteryDrainScene);
  if (!screen) return;
  screen->view()->backgroundColor = UIColor::whiteColor();
  screen->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  // A page left up by the test before would refuse the screen.
  if (presentedViewController() == ManualViewController) {
    ManualViewController->dismissViewControllerAnimated(false);
  }
  presentViewController(screen, true);
}

}  // namespace dvz
