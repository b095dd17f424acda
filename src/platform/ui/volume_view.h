#pragma once

#include <functional>
#include <memory>

#include "platform/ui/slider.h"

namespace dvz {

// The system volume slider inside MPVolumeView: moving it sets the system output volume.
class MPVolumeSlider : public UISlider {
 public:
  MPVolumeSlider();
  void setValue(float value, bool animated) override;
};

// MPVolumeView: a view whose only subview is an MPVolumeSlider (found by class name, as the
// application does). The audio service connects the slider to the system output volume by
// installing the hooks below; without them the slider only keeps its value.
class MPVolumeView : public UIView {
 public:
  MPVolumeView();
  explicit MPVolumeView(CGRect frame);

  // Called with the new volume whenever the slider is set.
  static std::function<void(float)>& systemVolumeWriter();
  // Read once when a volume view is made, to start the slider at the current volume.
  static std::function<float()>& systemVolumeReader();
  // Asked when a volume view is made: false makes a view without its slider.
  static std::function<bool()>& sliderPresent();
};

}  // namespace dvz
