/*
 * Applies the operator's flips and renders the switch's state as text.
 */
#include "platform/ui/switch.h"

namespace dvz {

bool UISwitch::setOnByUser(bool on) {
  if (!enabled || !userInteractionEnabled) return false;
  if (on == on_) return true;
  // Stored before the event goes out, so an action that reads isOn() gets the new state.
  on_ = on;
  noteScreenChange();
  sendActionsForControlEvents(UIControlEventValueChanged);
  return true;
}

std::string UISwitch::renderLine() const {
  return std::string(on_ ? "(switch on)" : "(switch off)") + (enabled ? "" : " (disabled)");
}

}  // namespace dvz
