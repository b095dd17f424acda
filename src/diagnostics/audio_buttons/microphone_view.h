#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view.h"

namespace dvz {

// The microphone tests' panel: the recording side on the left, the playback side on the right,
// each a microphone picture and a "playing" label. The nib "MicrophoneView" builds it with its
// outlets connected; a plain one has none.
class MicrophoneView : public UIView {
 public:
  MicrophoneView() = default;
  explicit MicrophoneView(CGRect rect) : UIView(rect) {}

  std::weak_ptr<UIImageView> leftVolumeImageView;
  std::weak_ptr<UILabel> leftPlayingLabel;
  std::weak_ptr<UIImageView> rightVolumeImageView;
  std::weak_ptr<UILabel> rightPlayingLabel;
  std::weak_ptr<UIStackView> volumeImageStackView;
};

inline const char* const kMicrophoneViewNib = "MicrophoneView";

// Registers the nib "MicrophoneView" and the panel's two pictures.
void registerMicrophoneViewNib();

}  // namespace dvz
