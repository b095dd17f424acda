/*
 * Holds one process-wide count, raised by one per noted change.
 */
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {
std::uint64_t gChanges = 0;
}

std::uint64_t screenChangeCount() { return gChanges; }
void noteScreenChange() { ++gChanges; }

}  // namespace dvz
