/*
 * Keeps the spinning and hidden flags in step and notes a screen change when spinning starts or
 * stops; the style at construction sets the frame's size.
 */
#include "platform/ui/activity_indicator.h"

namespace dvz {

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : activityIndicatorViewStyle(style) {
  hidden = true;
  const CGSize size = intrinsicContentSize();
  frame.size = size;
}

void UIActivityIndicatorView::startAnimating() {
  // Tested before the flag is set, so starting twice notes one change.
  if (!animating_) noteScreenChange();
  animating_ = true;
  if (hidesWhenStopped_) hidden = false;
}

void UIActivityIndicatorView::stopAnimating() {
  if (animating_) noteScreenChange();
  animating_ = false;
  if (hidesWhenStopped_) hidden = true;
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
  hidesWhenStopped_ = hides;
  // While spinning, visibility is left alone; the new setting takes effect at the next stop.
  if (!animating_) hidden = hides;
}

CGSize UIActivityIndicatorView::intrinsicContentSize() const {
  const bool large = activityIndicatorViewStyle == UIActivityIndicatorViewStyle::Large ||
                     activityIndicatorViewStyle == UIActivityIndicatorViewStyle::WhiteLarge;
  return large ? CGSize{37, 37} : CGSize{20, 20};
}

std::string UIActivityIndicatorView::renderLine() const {
  return animating_ ? "(activity indicator, spinning)" : "(activity indicator, stopped)";
}

}  // namespace dvz
