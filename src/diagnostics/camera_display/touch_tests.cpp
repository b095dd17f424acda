/*
 * Registers the touch tests' images by name, each at 100 by 100, for lookup through
 * UIImage::imageNamed.
 */
#include "diagnostics/camera_display/touch_tests.h"

#include "platform/ui/image.h"

namespace dvz {

void registerTouchTestImages() {
  for (const char* name :
       {"touchscreen120", "screen_touch_pass", "screen_touch_fail", "multitouch120"}) {
    UIImage::registerAssetName(name, {100, 100});
  }
}

}  // namespace dvz
