/*
 * Holds one process-wide sink for system lines; installing another replaces it, and an empty
 * function makes later lines drop silently.
 */
#include "platform/foundation/system_messages.h"

namespace dvz {
namespace {

std::function<void(const std::string&)>& sink() {
  static std::function<void(const std::string&)> installed;
  return installed;
}

}  // namespace

void postSystemMessage(const std::string& line) {
  if (sink()) sink()(line);
}

void setSystemMessageSink(std::function<void(const std::string&)> newSink) {
  sink() = std::move(newSink);
}

}  // namespace dvz
