#pragma once

#include <memory>
#include <string>

namespace dvz {

// NSError: what a failing platform call hands back through its error out-parameter.
struct NSError {
  std::string domain;
  long code = 0;
  std::string localizedDescription;
};

using NSErrorPtr = std::shared_ptr<NSError>;

// Writes `error` to an optional out-parameter, the way the platform fills `NSError**`.
inline void setErrorOut(NSErrorPtr* out, const NSError& error) {
  if (out != nullptr) *out = std::make_shared<NSError>(error);
}

inline const std::string NSOSStatusErrorDomain = "NSOSStatusErrorDomain";

}  // namespace dvz
