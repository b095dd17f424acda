#pragma once

#include <optional>

#include "platform/ui/control.h"

namespace dvz {

// UISwitch. Setting it from code sends no value-changed event, as on the platform.
class UISwitch : public UIControl {
 public:
  UISwitch() { frame.size = {51, 31}; }

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated) {
    (void)animated;
    on_ = on;
  }
  std::optional<UIColor> onTintColor;

  CGSize intrinsicContentSize() const override { return {51, 31}; }
  std::string renderLine() const override { return on_ ? "(switch on)" : "(switch off)"; }
  bool renderSubviews() const override { return false; }

 private:
  bool on_ = false;
};

using UISwitchPtr = std::shared_ptr<UISwitch>;

}  // namespace dvz
