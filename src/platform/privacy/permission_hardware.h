#pragma once

#include <functional>
#include <string>

#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The system's permission prompts as the simulated device shows them: set by the simulator,
// never by the application.
struct PermissionHardware {
  std::string appName = "Devizevivod";
  // Called when a prompt goes up and when it is answered (the operator console; the application
  // resigning and regaining active around a prompt).
  std::function<void(const PermissionPrompt&)> onShow;
  std::function<void(const PermissionPrompt&, bool allow)> onAnswer;

  // Whoever listens to the prompts goes on listening when a profile is applied.
  void keepRecorded(PermissionHardware& live) {
    onShow = std::move(live.onShow);
    onAnswer = std::move(live.onAnswer);
  }
};

}  // namespace dvz
