#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace dvz {

// The Pinch Zoom test's framed square, loaded from the nib "PinchZoomView": the centre view that
// the operator spreads (it carries the test's pinch recogniser) and the picture inside it. Both
// outlets are weak; the nib's view tree holds them.
class PinchZoomView : public UIView {
 public:
  PinchZoomView() = default;
  explicit PinchZoomView(CGRect f) : UIView(f) {}

  std::shared_ptr<UIView> centerView() const { return centerView_.lock(); }
  void setCenterView(const std::shared_ptr<UIView>& view) { centerView_ = view; }
  std::shared_ptr<UIImageView> centerImageView() const { return centerImageView_.lock(); }
  void setCenterImageView(const std::shared_ptr<UIImageView>& view) { centerImageView_ = view; }

  // Draws the frame: a 2.5 point border in the theme's blue with rounded corners.
  void updateConstraints() override;

 private:
  std::weak_ptr<UIView> centerView_;
  std::weak_ptr<UIImageView> centerImageView_;
};

// The nib "PinchZoomView": a 300 x 300 PinchZoomView whose 100 x 100 centre view, in its middle,
// holds the picture "pinch_zoom".
void registerPinchZoomNib();
inline constexpr const char* kPinchZoomImage = "pinch_zoom";

}  // namespace dvz
