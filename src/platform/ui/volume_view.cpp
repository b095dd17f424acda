/*
 * Connects a slider to the system volume through static hooks, each of which is skipped while
 * empty.
 */
#include "platform/ui/volume_view.h"

namespace dvz {

MPVolumeSlider::MPVolumeSlider() {
  // The qualified call bypasses the override below, so showing the current volume doesn't write it
  // back.
  if (auto& read = MPVolumeView::systemVolumeReader()) UISlider::setValue(read(), false);
}

void MPVolumeSlider::setValue(float value, bool animated) {
  UISlider::setValue(value, animated);
  // Sends the value the slider holds after the base class has set it, not the raw argument.
  if (auto& write = MPVolumeView::systemVolumeWriter()) write(this->value());
}

MPVolumeView::MPVolumeView() : MPVolumeView(CGRectZero) {}

MPVolumeView::MPVolumeView(CGRect f) : UIView(f) {
  if (auto& present = sliderPresent(); present && !present()) return;
  addSubview(std::make_shared<MPVolumeSlider>());
}

std::function<void(float)>& MPVolumeView::systemVolumeWriter() {
  static std::function<void(float)> writer;
  return writer;
}

std::function<bool()>& MPVolumeView::sliderPresent() {
  static std::function<bool()> present;
  return present;
}

std::function<float()>& MPVolumeView::systemVolumeReader() {
  static std::function<float()> reader;
  return reader;
}

}  // namespace dvz
