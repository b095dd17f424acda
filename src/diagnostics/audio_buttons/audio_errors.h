#pragma once

#include "platform/foundation/console.h"
#include "platform/foundation/error.h"

namespace dvz {

// An audio failure goes to the console as its localized description, and the test goes on.
inline void printAudioError(const NSErrorPtr& error) {
  Console::print(error ? error->localizedDescription : "The operation couldn’t be completed.");
}

}  // namespace dvz
