/*
 * Gives the tile grid and the finger spots their touch behaviour, shape and one-line text.
 */
#include "diagnostics/camera_display/touch_views.h"

#include <cmath>

#include "platform/ui/color.h"

namespace dvz {

std::shared_ptr<UIView> CollectionView::hitTest(CGPoint, const UIEvent*) { return nullptr; }

// Counts only cell subviews, and any colour but white as still to clear: 50 tiles with 3 white
// give "[47 of 50 tiles to clear]".
std::string CollectionView::renderLine() const {
  std::size_t tiles = 0, blue = 0;
  for (const auto& view : subviews()) {
    if (!std::dynamic_pointer_cast<UICollectionViewCell>(view)) continue;
    ++tiles;
    if (view->backgroundColor != UIColor::whiteColor()) ++blue;
  }
  return "[" + std::to_string(blue) + " of " + std::to_string(tiles) + " tiles to clear]";
}

TouchSpotView::TouchSpotView(CGRect f) : UIView(f) { backgroundColor = UIColor::blackColor(); }

void TouchSpotView::setBounds(CGRect b) {
  UIView::setBounds(b);
  // Half the width makes a circle only while the bounds are square: 80 by 80 gets radius 40.
  layer().cornerRadius = b.size.width / 2;
}

std::string TouchSpotView::renderLine() const {
  const CGRect at = frameInWindow();
  return "(spot " + std::to_string(std::lround(at.width())) + " pt at " +
         std::to_string(std::lround(at.midX())) + ", " + std::to_string(std::lround(at.midY())) +
         ")";
}

}  // namespace dvz
