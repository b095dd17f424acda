#include "diagnostics/camera_display/camera_display_tests.h"

#include "core/manual_test_registry.h"
#include "core/view_controller.h"

namespace dvz {

void registerCameraDisplayTests() {}

}  // namespace dvz
