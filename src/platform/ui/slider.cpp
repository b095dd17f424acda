/*
 * Keeps the slider's value within its range and renders it with two decimals.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cstdio>

namespace dvz {

UISlider::UISlider() { frame.size = {118, 31}; }

void UISlider::setValue(float value, bool) {
  // The inner max keeps clamp's bounds in order: with minimum 5 and maximum 1, every value becomes
  // 5.
  const float clamped = std::clamp(value, minimumValue, std::max(minimumValue, maximumValue));
  if (clamped != value_) noteScreenChange();
  value_ = clamped;
}

std::string UISlider::renderLine() const {
  char text[32];
  std::snprintf(text, sizeof text, "(slider %.2f)", static_cast<double>(value_));
  return text;
}

}  // namespace dvz
