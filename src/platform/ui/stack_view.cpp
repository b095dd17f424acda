/*
 * Places the arranged views one after another along the axis and aligns them across it. Measuring
 * and placing both take a view's size from sizeOf.
 */
#include "platform/ui/stack_view.h"

#include <algorithm>

namespace dvz {

UIStackView::UIStackView(std::vector<std::shared_ptr<UIView>> arranged) {
  for (auto& view : arranged) addArrangedSubview(view);
}

void UIStackView::addArrangedSubview(const std::shared_ptr<UIView>& view) {
  arranged_.push_back(view);
  addSubview(view);
}

// Fills in each missing dimension on its own: a 0 by 20 frame with a natural size of 50 by 30
// gives 50 by 20. A natural dimension that is not positive is ignored.
CGSize UIStackView::sizeOf(const UIView& view) {
  CGSize size = view.frame.size;
  const CGSize natural = view.intrinsicContentSize();
  if (size.width <= 0 && natural.width > 0) size.width = natural.width;
  if (size.height <= 0 && natural.height > 0) size.height = natural.height;
  return size;
}

CGSize UIStackView::intrinsicContentSize() const {
  double along = 0, across = 0;
  for (std::size_t i = 0; i < arranged_.size(); ++i) {
    const CGSize s = sizeOf(*arranged_[i]);
    const bool vertical = axis == UILayoutConstraintAxis::Vertical;
    // Spacing goes before each view but the first: heights 10, 20 and 30 with spacing 5 need 70.
    along += (vertical ? s.height : s.width) + (i > 0 ? spacing : 0);
    across = std::max(across, vertical ? s.width : s.height);
  }
  return axis == UILayoutConstraintAxis::Vertical ? CGSize{across, along} : CGSize{along, across};
}

void UIStackView::layoutSubviews() {
  const bool vertical = axis == UILayoutConstraintAxis::Vertical;
  const double room = vertical ? frame.size.width : frame.size.height;
  double at = 0;
  for (const auto& view : arranged_) {
    // A hidden view takes neither length nor spacing, so the next one closes the gap.
    if (view->hidden) continue;
    CGSize s = sizeOf(*view);
    // Leading and Fill keep this zero.
    double offset = 0;
    if (alignment == UIStackViewAlignment::Fill) {
      (vertical ? s.width : s.height) = room;
    } else if (alignment == UIStackViewAlignment::Center) {
      // In a room of 100, a view 40 across starts at 30 when centred and at 60 when trailing. One
      // larger than the room gets a negative offset and sticks out.
      offset = (room - (vertical ? s.width : s.height)) / 2;
    } else if (alignment == UIStackViewAlignment::Trailing) {
      offset = room - (vertical ? s.width : s.height);
    }
    view->frame = vertical ? CGRectMake(offset, at, s.width, s.height)
                           : CGRectMake(at, offset, s.width, s.height);
    at += (vertical ? s.height : s.width) + spacing;
  }
}

}  // namespace dvz
