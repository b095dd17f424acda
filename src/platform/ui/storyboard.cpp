/*
 * Keeps a process-wide table of scene factories and, for each storyboard name, the identifier of
 * its initial scene. A storyboard object holds just its name and looks the rest up on each call,
 * so it also finds scenes registered after it was made.
 */
#include "platform/ui/storyboard.h"

#include <map>
#include <utility>

#include "platform/foundation/console.h"

namespace dvz {
namespace {
struct Registry {
  std::map<std::pair<std::string, std::string>, UIStoryboard::SceneFactory> scenes;
  std::map<std::string, std::string> initial;
};
// Built on first use, so registering from a static initialiser elsewhere does not depend on
// initialisation order.
Registry& registry() {
  static Registry r;
  return r;
}
}  // namespace

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(const std::string& name) {
  return std::make_shared<UIStoryboard>(name);
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateViewControllerWithIdentifier(
    const std::string& identifier) const {
  auto it = registry().scenes.find({name_, identifier});
  // An empty factory counts as missing, because calling an empty std::function throws.
  if (it == registry().scenes.end() || !it->second) {
    Console::print("Storyboard (" + name_ +
                   ") doesn't contain a view controller with identifier '" + identifier + "'");
    return nullptr;
  }
  return it->second();
}

std::shared_ptr<UIViewController> UIStoryboard::instantiateInitialViewController() const {
  auto it = registry().initial.find(name_);
  if (it == registry().initial.end()) return nullptr;
  // The initial identifier is not checked when it is set. An unknown one shows up here as the
  // console line and null, while a storyboard with no initial scene gives null silently.
  return instantiateViewControllerWithIdentifier(it->second);
}

void UIStoryboard::registerScene(const std::string& storyboard, const std::string& identifier,
                                 SceneFactory factory) {
  // Registering the same pair again replaces the earlier factory.
  registry().scenes.insert_or_assign({storyboard, identifier}, std::move(factory));
}

void UIStoryboard::setInitialScene(const std::string& storyboard, const std::string& identifier) {
  registry().initial.insert_or_assign(storyboard, identifier);
}

bool UIStoryboard::hasScene(const std::string& storyboard, const std::string& identifier) {
  return registry().scenes.count({storyboard, identifier}) != 0;
}

void UIStoryboard::resetForTesting() { registry() = Registry(); }

}  // namespace dvz
