// The Volume Keys test's observer of the output volume. The test itself is not part of this build
// yet; until it is, changes are ignored.
#include "core/view_controller.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/uikit.h"

namespace dvz {

void ViewController::observeValueForKeyPath_ofObject_change_context(const std::string&, const void*,
                                                                     const NSKeyValueChange&, void*) {}

}  // namespace dvz
