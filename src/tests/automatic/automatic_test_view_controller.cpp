/*
 * Keeps one shared screen in a slot that is filled on first use and can be emptied again.
 */
#include "tests/automatic/automatic_test_view_controller.h"

namespace dvz {
namespace {
std::shared_ptr<AutomaticTestViewController>& sharedSlot() {
  // Allocated and never deleted, so no exit-time destructor touches it.
  static auto& shared = *new std::shared_ptr<AutomaticTestViewController>;
  return shared;
}
}  // namespace

std::shared_ptr<AutomaticTestViewController> sharedAutomaticTestViewController() {
  auto& shared = sharedSlot();
  if (!shared) shared = std::make_shared<AutomaticTestViewController>();
  return shared;
}

void resetSharedAutomaticTestViewControllerForTesting() { sharedSlot().reset(); }

}  // namespace dvz
