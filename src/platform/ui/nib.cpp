/*
 * Keeps one process-wide table from names to view-building factories; a lookup wraps a copy of the
 * stored factory in a new UINib, and loadNibNamed instantiates that at once.
 */
#include "platform/ui/nib.h"

#include <map>

#include "platform/foundation/console.h"

namespace dvz {
namespace {
// Built on first use, so a registration made during another file's static initialisation still
// finds the table constructed.
std::map<std::string, UINib::Factory>& nibs() {
  static std::map<std::string, UINib::Factory> registered;
  return registered;
}
}  // namespace

std::shared_ptr<UINib> UINib::nibWithNibName(const std::string& name) {
  auto it = nibs().find(name);
  if (it == nibs().end()) {
    Console::print("Could not load NIB in bundle with name '" + name + "'");
    return nullptr;
  }
  return std::make_shared<UINib>(name, it->second);
}

void UINib::registerNib(const std::string& name, Factory factory) {
  // Registering a name again replaces its factory, while a UINib already handed out keeps its own
  // copy.
  nibs()[name] = std::move(factory);
}

bool UINib::hasNib(const std::string& name) { return nibs().count(name) != 0; }

void UINib::resetForTesting() { nibs().clear(); }

std::vector<std::shared_ptr<UIView>> loadNibNamed(const std::string& name, void* owner) {
  auto nib = UINib::nibWithNibName(name);
  return nib ? nib->instantiateWithOwner(owner) : std::vector<std::shared_ptr<UIView>>{};
}

}  // namespace dvz
