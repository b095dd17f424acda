/*
 * Keeps one process-wide settings object, created at the first call.
 */
#include "core/settings.h"

namespace dvz {

AppSettings& appSettings() {
  static AppSettings settings;
  return settings;
}

}  // namespace dvz
