#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/manual_test_registry.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/touch_views.h"
#include "platform/device/device_info.h"
#include "platform/foundation/console.h"
#include "platform/ui/driver.h"
#include "platform/ui/touch_hardware.h"
#include "platform/ui/uikit.h"
#include "support/manual_test_fixture.h"

namespace dvz::apptest {

// A touch test run through the runner on a chosen phone. The operator's commands drive the
// timelines; where a test looks at what happens while fingers are still down, it puts them on
// the simulated glass itself.
class TouchTest : public ManualTestFixture {
 protected:
  // The phone, before startManual: its machine identifier and screen.
  static void phone(const std::string& machine, double width, double height) {
    DeviceInfo& d = currentDeviceInfo();
    d.machine = machine;
    d.screenWidth = width;
    d.screenHeight = height;
  }

  // Lets time pass up to `ms` after the launch.
  void advanceTo(std::int64_t ms) { advance(ms - elapsedMs()); }

  static std::shared_ptr<UITouch> down(CGPoint at, double force = 0) {
    return TouchHardware::putDown({{at, force}}).front();
  }
  static void move(const std::shared_ptr<UITouch>& touch, CGPoint to, double force = 0) {
    TouchHardware::move({{touch, {to, force}}});
  }
  static void lift(const std::shared_ptr<UITouch>& touch) { TouchHardware::lift({touch}); }

  // How many console lines read exactly `line`.
  static std::size_t consoleCount(const std::string& line) {
    const auto& lines = Console::lines();
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
  }

  // The name of the image on the manual-test page, if one shows.
  std::string pageImage() const {
    for (const auto& view : page()->view()->subviews()) {
      auto image = std::dynamic_pointer_cast<UIImageView>(view);
      if (image && !image->hidden && image->image) return image->image->name();
    }
    return {};
  }

  // The alert in front as "title / message / [actions]".
  std::string alertText() const {
    auto alert = frontAlert();
    if (!alert) return "(no alert)";
    std::string out = alert->title + " / " + alert->message + " /";
    for (const auto& action : alert->actions()) out += " [" + action->title() + "]";
    return out;
  }

  // Registers, in place of the test named `name`, a test that shows its own title and then, 100 ms
  // later, leaves the chain to the next token with `bRetap` still set, as a retried test that does
  // not clear it would.
  void registerRetapLeaver(const std::string& name) {
    ASSERT_TRUE(registerManualTestStart(name, [](ViewController& r) {
      r.titlelabelTest->setText("Earpiece");
      r.presentViewController(r.ManualViewController, true);
      r.afterInAttempt(milliseconds(100), [](ViewController& later) {
        later.endAttempt();
        later.bRetap = true;
        later.ManualViewController->dismissViewControllerAnimated(true);
        later.startManualTest(later.ManualTest[static_cast<std::size_t>(later.indx)]);
      });
    }));
  }
};

}  // namespace dvz::apptest
