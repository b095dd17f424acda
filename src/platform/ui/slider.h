#pragma once

#include "platform/ui/control.h"

namespace dvz {

// UISlider. Setting the value from code sends no value-changed event, as on the platform.
class UISlider : public UIControl {
 public:
  UISlider();

  float value() const { return value_; }
  // Clamps to [minimumValue, maximumValue].
  virtual void setValue(float value, bool animated);

  float minimumValue = 0;
  float maximumValue = 1;
  bool continuous = true;

  CGSize intrinsicContentSize() const override { return {UIViewNoIntrinsicMetric, 31}; }
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }

 private:
  float value_ = 0;
};

}  // namespace dvz
