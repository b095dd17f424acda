#include "diagnostics/sensors_radios/sensors_radios_tests.h"

#include "core/manual_test_registry.h"
#include "core/view_controller.h"

namespace dvz {

void registerSensorsRadiosTests() {}

}  // namespace dvz
