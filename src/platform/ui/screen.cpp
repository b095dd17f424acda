/*
 * Reads and sets the backlight level, which lives in the simulated panel and not in UIScreen. The
 * application's setter and the outside one share one path and differ only in the origin they
 * record.
 */
#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/screen_changes.h"
#include "platform/ui/screen_hardware.h"

namespace dvz {
namespace {

void setPanel(double level, bool fromOutside) {
  ScreenHardware& panel = simulatedHardware<ScreenHardware>();
  const double clamped = std::clamp(level, 0.0, 1.0);
  // Without an installed main queue there is no clock to ask, so the entry gets a default
  // TimePoint.
  const TimePoint at = MainQueue::installed() ? MainQueue::main().now() : TimePoint{};
  panel.brightnessHistory.push_back({at, clamped, fromOutside});
  // The history entry is already written: setting 1.7 on a panel at 1 records 1 and posts nothing.
  if (clamped == panel.brightness) return;
  // Stored before posting, so an observer that reads brightness() gets the new level.
  panel.brightness = clamped;
  noteScreenChange();
  NSNotificationCenter::defaultCenter().post(UIScreenBrightnessDidChangeNotification,
                                             &UIScreen::mainScreen());
}

}  // namespace

UIScreen& UIScreen::mainScreen() {
  static UIScreen screen;
  return screen;
}

CGRect UIScreen::bounds() const {
  const DeviceInfo& device = currentDeviceInfo();
  return CGRectMake(0, 0, device.screenWidth, device.screenHeight);
}

double UIScreen::brightness() const { return simulatedHardware<ScreenHardware>().brightness; }

void UIScreen::setBrightness(double level) { setPanel(level, false); }

void ScreenHardware::changeBrightness(double level) { setPanel(level, true); }

}  // namespace dvz
