#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/url.h"

namespace dvz {

// NSBundle.mainBundle: the folder of the application's own resource files (its sounds). The build
// makes it; tests may point it elsewhere.
class NSBundle {
 public:
  static NSBundle& mainBundle();

  const std::string& resourcePath() const { return resourcePath_; }
  // The file "NAME.TYPE" among the resources; none when there is no such file.
  std::optional<std::string> pathForResource_ofType(const std::string& name,
                                                    const std::string& type) const;
  std::shared_ptr<NSURL> URLForResource_withExtension(const std::string& name,
                                                      const std::string& extension) const;

  void setResourcePathForTesting(std::string path) { resourcePath_ = std::move(path); }
  void resetForTesting();

 private:
  NSBundle();
  std::string resourcePath_;
};

}  // namespace dvz
