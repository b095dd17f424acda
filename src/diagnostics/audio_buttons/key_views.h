#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace dvz {

// The views that the Volume Keys and Home and Lock Key tests load from their nibs. The
// plain initialiser leaves every outlet empty and loads nothing; the tests fill them when they start.
class VolumeKeyView : public UIView {
 public:
  std::shared_ptr<UIImageView> volumeUpImageView;
  std::shared_ptr<UIImageView> volumeDownImageView;
};

class HomeLockKeyView : public UIView {
 public:
  std::shared_ptr<UIImageView> keyImageView;
  std::shared_ptr<UILabel> instructionLabel;
};

}  // namespace dvz
