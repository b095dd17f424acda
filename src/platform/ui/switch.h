#pragma once

#include <optional>
#include <string>

#include "platform/ui/affine_transform.h"
#include "platform/ui/control.h"

namespace dvz {

// UISwitch. Setting it from code sends no value-changed event, as on the platform; the operator's
// flip (setOnByUser) does.
class UISwitch : public UIControl {
 public:
  UISwitch() { frame.size = {51, 31}; }

  bool isOn() const { return on_; }
  void setOn(bool on, bool animated) {
    (void)animated;
    if (on != on_) noteScreenChange();
    on_ = on;
  }
  std::optional<UIColor> onTintColor;
  // The platform keeps it on the view; only switches use it here.
  CGAffineTransform transform = CGAffineTransformIdentity;

  // The operator flips the switch: false, changing nothing, when it is disabled or takes no
  // touches; otherwise it takes the new state and, when that differs, sends value-changed.
  bool setOnByUser(bool on);

  // Drawing. Nothing is painted: a switch draws at every layout pass, so that subclasses that
  // restyle themselves while drawing do so whenever the screen is shown.
  virtual void drawRect(CGRect rect) { (void)rect; }
  void layoutSubviews() override { drawRect(bounds()); }

  CGSize intrinsicContentSize() const override { return {51, 31}; }
  // "(switch on)" or "(switch off)", followed by " (disabled)" for a disabled switch.
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }

 private:
  bool on_ = false;
};

using UISwitchPtr = std::shared_ptr<UISwitch>;

}  // namespace dvz
