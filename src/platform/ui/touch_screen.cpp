// The touch screen: how the fingers the operator puts on the glass become the touches views see.
#include <algorithm>

#include "platform/device/device_info.h"
#include "platform/device/model_names.h"
#include "platform/device/model_parts.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/application.h"
#include "platform/ui/driver.h"
#include "platform/ui/touch_hardware.h"
#include "platform/ui/view.h"

namespace dvz {
namespace {

double secondsNow() {
  return std::chrono::duration<double>(MainQueue::main().now().time_since_epoch()).count();
}

// The force a finger's press reports: none where the screen senses no force, and never more than
// a full press.
void press(UITouch& touch, double force) {
  const bool senses = TouchHardware::forceTouchCapability() == UIForceTouchCapability::Available;
  const double full = simulatedHardware<TouchHardware>().maximumPossibleForce;
  touch.maximumPossibleForce = senses ? full : 0;
  touch.force = senses ? std::clamp(force, 0.0, full) : 0;
}

// Hands one phase to the views the touches began on: each view hears its own touches in one call.
// While an alert is up it takes every touch, so nothing under it hears any.
void deliver(UITouchPhase phase, const std::vector<std::shared_ptr<UITouch>>& touches) {
  UIEvent event;
  event.timestamp = secondsNow();
  for (const auto& touch : simulatedHardware<TouchHardware>().down) event.touches.insert(touch);
  for (const auto& touch : touches) {
    touch->phase = phase;
    touch->timestamp = event.timestamp;
    event.touches.insert(touch);
  }
  if (topAlert()) return;

  std::vector<std::pair<std::shared_ptr<UIView>, UITouchSet>> byView;
  for (const auto& touch : touches) {
    auto view = touch->touchView();
    if (!view) continue;
    auto it = std::find_if(byView.begin(), byView.end(),
                           [&](const auto& entry) { return entry.first == view; });
    if (it == byView.end()) it = byView.insert(byView.end(), {view, {}});
    it->second.insert(touch);
  }
  for (const auto& [view, set] : byView) {
    switch (phase) {
      case UITouchPhase::Began:
        view->touchesBegan_withEvent(set, &event);
        break;
      case UITouchPhase::Moved:
        view->touchesMoved_withEvent(set, &event);
        break;
      case UITouchPhase::Ended:
        view->touchesEnded_withEvent(set, &event);
        break;
      case UITouchPhase::Cancelled:
        view->touchesCancelled_withEvent(set, &event);
        break;
      case UITouchPhase::Stationary:
        break;
    }
  }
}

// Lifted or cancelled fingers leave the glass after their phase is heard.
void takeOff(UITouchPhase phase, const std::vector<std::shared_ptr<UITouch>>& touches) {
  deliver(phase, touches);
  auto& down = simulatedHardware<TouchHardware>().down;
  std::erase_if(down, [&](const auto& t) {
    return std::find(touches.begin(), touches.end(), t) != touches.end();
  });
}

}  // namespace

UIForceTouchCapability TouchHardware::forceTouchCapability() {
  if (auto set = simulatedHardware<TouchHardware>().forceTouch) return *set;
  return modelHas3DTouch(modelNameForIdentifier(currentDeviceInfo().machine))
             ? UIForceTouchCapability::Available
             : UIForceTouchCapability::Unavailable;
}

std::vector<std::shared_ptr<UITouch>> TouchHardware::putDown(const std::vector<Contact>& fingers) {
  auto window = UIApplication::sharedApplication().keyWindow();
  // The screen is laid out before a new finger finds what it lands on, as between any two events.
  if (auto screen = topScreenController(); screen && screen->isViewLoaded()) {
    screen->view()->layoutIfNeeded();
  }
  std::vector<std::shared_ptr<UITouch>> touches;
  for (const Contact& finger : fingers) {
    auto touch = std::make_shared<UITouch>();
    touch->windowLocation = finger.location;
    press(*touch, finger.force);
    if (window && !window->hidden) {
      touch->window = window;
      touch->view = window->hitTest(finger.location, nullptr);
    }
    touches.push_back(touch);
  }
  auto& down = simulatedHardware<TouchHardware>().down;
  down.insert(down.end(), touches.begin(), touches.end());
  deliver(UITouchPhase::Began, touches);
  return touches;
}

void TouchHardware::move(const std::vector<std::pair<std::shared_ptr<UITouch>, Contact>>& moves) {
  std::vector<std::shared_ptr<UITouch>> touches;
  for (const auto& [touch, to] : moves) {
    touch->windowLocation = to.location;
    press(*touch, to.force);
    touches.push_back(touch);
  }
  deliver(UITouchPhase::Moved, touches);
}

void TouchHardware::lift(const std::vector<std::shared_ptr<UITouch>>& touches) {
  takeOff(UITouchPhase::Ended, touches);
}

void TouchHardware::cancel(const std::vector<std::shared_ptr<UITouch>>& touches) {
  takeOff(UITouchPhase::Cancelled, touches);
}

UITraitCollection UIView::traitCollection() const {
  UITraitCollection traits;
  traits.forceTouchCapability = TouchHardware::forceTouchCapability();
  return traits;
}

}  // namespace dvz
