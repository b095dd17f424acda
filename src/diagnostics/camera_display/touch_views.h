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

}  // namespace dvz
