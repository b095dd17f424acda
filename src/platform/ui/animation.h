#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/clock.h"
#include "platform/ui/color.h"

namespace dvz {

class UIView;

// CABasicAnimation of one layer property between two colours, or of a number (a 3-D node's
// rotation angle). Nothing is drawn: an animation is a record of what was asked, running from the
// moment it is added for its duration, repeated `repeatCount` times.
class CABasicAnimation {
 public:
  static std::shared_ptr<CABasicAnimation> animationWithKeyPath(std::string keyPath) {
    auto animation = std::make_shared<CABasicAnimation>();
    animation->keyPath = std::move(keyPath);
    return animation;
  }

  std::string keyPath;
  std::optional<UIColor> fromValue;
  std::optional<UIColor> toValue;
  std::optional<double> toNumber;
  double duration = 0.25;  // seconds
  float repeatCount = 0;
};

// The animations of a view's layer, by key (CALayer addAnimation:forKey: / animationForKey:).
// Adding under a key that is running replaces that animation; a finished one is removed, as the
// platform removes animations on completion. Times come from the main queue.
void addLayerAnimation(UIView& view, std::shared_ptr<CABasicAnimation> animation,
                       const std::string& key);
std::shared_ptr<CABasicAnimation> layerAnimationForKey(const UIView& view, const std::string& key);
// When the running animation under `key` was added; none when there is none.
std::optional<TimePoint> layerAnimationStart(const UIView& view, const std::string& key);

}  // namespace dvz
