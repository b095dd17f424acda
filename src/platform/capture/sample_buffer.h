#pragma once

#include <memory>

#include "platform/foundation/data.h"

namespace dvz {

// CMSampleBuffer of a still capture: the encoded picture it carries.
struct CMSampleBuffer {
  NSDataPtr jpeg;
};
using CMSampleBufferRef = std::shared_ptr<const CMSampleBuffer>;

}  // namespace dvz
