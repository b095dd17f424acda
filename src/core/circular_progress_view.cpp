/*
 * Builds a ring from two shape layers on one circular path: a filled disc with a thin track, and
 * above it a progress stroke that starts empty.
 */
#include "core/circular_progress_view.h"

#include <numbers>

#include "core/screen_constants.h"

namespace dvz {

CircularProgressView::CircularProgressView(CGRect rect) : UIView(rect) { createCircularPath(); }

CircularProgressView::CircularProgressView(FromArchive archived) : UIView(archived.frame) {
  createCircularPath();
}

void CircularProgressView::createCircularPath() {
  backgroundColor = UIColor::clearColor();
  const double width = frame.width();
  layer().cornerRadius = width / 2;
  // The radius stays 0.75 inside half the width: a width of 100 gives 49.25. The angles run from
  // the top through one full turn.
  const Arc circle{{width / 2, frame.height() / 2},
                   (width - 1.5) / 2,
                   -std::numbers::pi / 2,
                   3 * std::numbers::pi / 2,
                   true};

  trackLayer->path = circle;
  trackLayer->fillColor = themeBlue();
  trackLayer->strokeColor = trackColor;
  trackLayer->lineWidth = 1;
  trackLayer->strokeEnd = 1;
  // Added first, so that the progress stroke is drawn over the disc.
  layer().addSublayer(trackLayer);

  progressLayer->path = circle;
  progressLayer->fillColor = UIColor::clearColor();
  progressLayer->strokeColor = progressColor;
  progressLayer->lineWidth = 5;
  progressLayer->strokeEnd = 0;
  layer().addSublayer(progressLayer);
}

}  // namespace dvz
