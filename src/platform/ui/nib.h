#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/view.h"

namespace dvz {

// UINib: a named view layout of the application's resources. A nib here is a factory the
// application registers by name; instantiating it builds the top-level views with their outlets
// connected and lets them awake, as loading a nib file does.
class UINib {
 public:
  using Factory = std::function<std::vector<std::shared_ptr<UIView>>(void* owner)>;

  // None, and one console line, for a name no nib was registered under.
  static std::shared_ptr<UINib> nibWithNibName(const std::string& name);
  static void registerNib(const std::string& name, Factory factory);
  static bool hasNib(const std::string& name);
  static void resetForTesting();  // forgets every nib

  UINib(std::string name, Factory factory) : name_(std::move(name)), factory_(std::move(factory)) {}
  const std::string& name() const { return name_; }
  std::vector<std::shared_ptr<UIView>> instantiateWithOwner(void* owner) const {
    return factory_(owner);
  }

 private:
  std::string name_;
  Factory factory_;
};

// NSBundle.mainBundle's loadNibNamed:owner:options: the top-level views of the named nib, or none
// when there is no such nib.
std::vector<std::shared_ptr<UIView>> loadNibNamed(const std::string& name, void* owner);

}  // namespace dvz
