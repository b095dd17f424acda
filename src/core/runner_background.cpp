// The runner's handlers of the application moving to and from the background.
#include "core/view_controller.h"
#include "platform/foundation/console.h"

namespace dvz {

void ViewController::AppEnterBackground() {
  viewWillDisappear = true;
  Console::print("AppEnterBackground");
}

void ViewController::AppWillResignActive() { Console::print("AppWillResignActive"); }

void ViewController::AppEnterForeground() {
  Console::print("AppEnterForeground");
  viewWillDisappear = false;
}

void ViewController::AppDidBecomeActive() { Console::print("AppDidBecomeActive in view controller"); }

}  // namespace dvz
