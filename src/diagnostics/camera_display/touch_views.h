#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace dvz {

// The Screen Touch tile grid.
class CollectionView : public UIView {
 public:
};

// One finger's spot in the Multitouch test.
class TouchSpotView : public UIView {
 public:
};

// The Pinch Zoom test's view, loaded from its nib.
class PinchZoomView : public UIView {
 public:
};

}  // namespace dvz
