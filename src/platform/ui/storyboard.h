#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/view_controller.h"

namespace dvz {

// UIStoryboard: scenes by (storyboard name, identifier), each a factory registered by the
// application for its own resources. A scene is made anew on every instantiation.
class UIStoryboard {
 public:
  using SceneFactory = std::function<std::shared_ptr<UIViewController>()>;

  // Every name gives a storyboard; one without scenes makes nothing.
  static std::shared_ptr<UIStoryboard> storyboardWithName(const std::string& name);

  // None, and one console line, for an identifier the storyboard does not have.
  std::shared_ptr<UIViewController> instantiateViewControllerWithIdentifier(
      const std::string& identifier) const;
  // The scene marked initial, if any.
  std::shared_ptr<UIViewController> instantiateInitialViewController() const;
  const std::string& name() const { return name_; }

  static void registerScene(const std::string& storyboard, const std::string& identifier,
                            SceneFactory factory);
  static void setInitialScene(const std::string& storyboard, const std::string& identifier);
  static bool hasScene(const std::string& storyboard, const std::string& identifier);
  static void resetForTesting();  // forgets every scene

  explicit UIStoryboard(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

}  // namespace dvz
