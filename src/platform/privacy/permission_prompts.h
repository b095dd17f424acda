#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dvz {

// The privacy-protected services that ask the user before their first use.
enum class PermissionKind { Camera, Microphone, LocationWhenInUse, LocationAlways, Motion };

// What the simulated user does when a service asks: answer at once, or leave the prompt up for the
// operator's `answer allow` / `answer deny`.
enum class PermissionAnswer { Allow, Deny, Operator };

struct PermissionPrompt {
  std::uint64_t id = 0;
  PermissionKind kind = PermissionKind::Camera;
  std::string title;  // "“Devizevivod” Would Like to Access the Camera"
};

// The system permission prompts. A service that needs the user's decision calls ask(); the prompt
// stays pending until it is answered, either in a later main-queue task (an Allow/Deny policy) or
// by answer(). Prompts show one per kind: asking again while one of that kind is up joins it.
class PermissionPrompts {
 public:
  using Resolution = std::function<void(bool allow)>;

  // Service side. `resolve` runs once with the user's choice, never inside ask().
  static void ask(PermissionKind kind, PermissionAnswer policy, Resolution resolve);
  static std::string titleFor(PermissionKind kind);

  // Operator side: the oldest prompt still up, and its answer. answer() returns false when no
  // prompt is up.
  static std::optional<PermissionPrompt> pending();
  static std::vector<PermissionPrompt> allPending();
  static bool answer(bool allow);

  // Every prompt shown so far, in order (tests).
  static const std::vector<PermissionPrompt>& shown();

  // Drops pending prompts (their resolutions never run) and the shown list (tests). The app's
  // name and who listens to the prompts are the simulated device's (permission_hardware.h).
  static void resetForTesting();

 private:
  static bool answerPrompt(std::uint64_t id, bool allow);
};

}  // namespace dvz
