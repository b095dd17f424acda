#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/touch.h"
#include "platform/ui/trait_collection.h"

namespace dvz {

// The touch screen of the simulated device: set from the device profile and driven by the
// operator, never by the application, which sees only the touches its views receive and the trait
// collection.
struct TouchHardware {
  // Whether the screen senses force; none: as the model has it (the 3D Touch iPhones, from the 6s
  // to the XS Max, do).
  std::optional<UIForceTouchCapability> forceTouch;
  // The force of a full press, as the screen reports it.
  double maximumPossibleForce = 480.0 / 72;
  // The fingers on the glass, in the order they were put down.
  std::vector<std::shared_ptr<UITouch>> down;

  void keepRecorded(TouchHardware& live) { down = std::move(live.down); }

  // The capability the trait collection reports on this device.
  static UIForceTouchCapability forceTouchCapability();

  // A finger at a point of the screen (window coordinates) pressing with a force.
  struct Contact {
    CGPoint location;
    double force = 0;
  };
  // The phases the screen reports. Each finger of a call is one touch of the same phase; its new
  // touches hit-test the key window at once. Returns the new touches.
  static std::vector<std::shared_ptr<UITouch>> putDown(const std::vector<Contact>& fingers);
  static void move(const std::vector<std::pair<std::shared_ptr<UITouch>, Contact>>& moves);
  static void lift(const std::vector<std::shared_ptr<UITouch>>& touches);
  static void cancel(const std::vector<std::shared_ptr<UITouch>>& touches);
};

}  // namespace dvz
