#pragma once

#include <memory>
#include <string>

#include "platform/ui/collection_view.h"
#include "platform/ui/view.h"

namespace dvz {

// The Screen Touch tile grid. It hits no view at any point, so a touch on the grid lands on the
// page behind it and travels on to the runner. The screen shows how many tiles are still blue.
class CollectionView : public UICollectionView {
 public:
  using UICollectionView::UICollectionView;

  std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event) override;
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }
};

// One finger's spot in the Multitouch test: black, and always a circle whatever its size. The
// screen shows where it is.
class TouchSpotView : public UIView {
 public:
  explicit TouchSpotView(CGRect frame);
  void setBounds(CGRect bounds) override;
  std::string renderLine() const override;
};

}  // namespace dvz
