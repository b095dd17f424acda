/*
 * Reports an image view's state as a size and a line of text, and turns touches off in each
 * constructor so that simulated gestures skip it.
 */
#include "platform/ui/image_view.h"

namespace dvz {

UIImageView::UIImageView() { userInteractionEnabled = false; }
UIImageView::UIImageView(std::shared_ptr<UIImage> i) : image(std::move(i)) {
  userInteractionEnabled = false;
  if (image) frame.size = image->size();
}
UIImageView::UIImageView(CGRect f) : UIView(f) { userInteractionEnabled = false; }

void UIImageView::startAnimating() {
  animating_ = !animationImages.empty();
  noteScreenChange();
}

void UIImageView::stopAnimating() {
  animating_ = false;
  noteScreenChange();
}

CGSize UIImageView::intrinsicContentSize() const {
  // An image without a positive width has no known size, so the base class decides.
  if (image && image->size().width > 0) return image->size();
  return UIView::intrinsicContentSize();
}

std::string UIImageView::renderLine() const {
  // A playing sequence wins over the still image; a stopped one shows only when there is no image.
  if (!animationImages.empty() && (animating_ || !image)) {
    return "(animation of " + std::to_string(animationImages.size()) + " images" +
           (animating_ ? ", playing)" : ")");
  }
  if (image && image->isAnimated()) return "(animated image " + image->name() + ")";
  if (image) return "(image " + image->name() + ")";
  return {};
}

}  // namespace dvz
