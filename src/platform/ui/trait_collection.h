#pragma once

namespace dvz {

enum class UIForceTouchCapability { Unknown, Unavailable, Available };

// UITraitCollection: what the display of the device can do, as a view reads it.
class UITraitCollection {
 public:
  UIForceTouchCapability forceTouchCapability = UIForceTouchCapability::Unknown;
};

}  // namespace dvz
