#pragma once

#include <memory>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/view.h"

namespace dvz {

// UIImageView: one image, or a sequence of images played as an animation.
class UIImageView : public UIView {
 public:
  UIImageView();
  explicit UIImageView(std::shared_ptr<UIImage> image);
  explicit UIImageView(CGRect frame);

  Shown<std::shared_ptr<UIImage>> image;
  std::vector<std::shared_ptr<UIImage>> animationImages;
  double animationDuration = 0;   // seconds
  long animationRepeatCount = 0;  // 0: for ever

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  CGSize intrinsicContentSize() const override;
  // "(image name)" or "(animation of n images)".
  std::string renderLine() const override;

 private:
  bool animating_ = false;
};

using UIImageViewPtr = std::shared_ptr<UIImageView>;

}  // namespace dvz
