#include "diagnostics/audio_buttons/audio_buttons_tests.h"

#include "core/manual_test_registry.h"
#include "core/view_controller.h"

namespace dvz {

void registerAudioButtonsTests() {}

}  // namespace dvz
