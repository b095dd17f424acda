/*
 * Builds the framed square in code and registers the builder under a nib name, so that each load
 * makes a new view tree. The frame's border is not part of that tree; it is set when
 * updateConstraints runs.
 */
#include "diagnostics/camera_display/pinch_zoom_view.h"

#include "core/screen_constants.h"
#include "platform/ui/image.h"
#include "platform/ui/nib.h"

namespace dvz {

void PinchZoomView::updateConstraints() {
  UIView::updateConstraints();
  layer().borderWidth = 2.5;
  layer().borderColor = themeBlue();
  layer().cornerRadius = 7.5;
}

void registerPinchZoomNib() {
  UIImage::registerAssetName(kPinchZoomImage);
  UINib::registerNib("PinchZoomView", [](void*) -> std::vector<std::shared_ptr<UIView>> {
    auto view = std::make_shared<PinchZoomView>(CGRectMake(0, 0, 300, 300));
    auto center = std::make_shared<UIView>(CGRectMake(100, 100, 100, 100));
    auto picture = std::make_shared<UIImageView>(UIImage::imageNamed(kPinchZoomImage));
    picture->frame = center->bounds();
    picture->contentMode = UIViewContentMode::ScaleAspectFit;
    // As a subview the picture follows the centre view's transform and grows with it.
    center->addSubview(picture);
    view->addSubview(center);
    view->setCenterView(center);
    view->setCenterImageView(picture);
    return {view};
  });
}

}  // namespace dvz
