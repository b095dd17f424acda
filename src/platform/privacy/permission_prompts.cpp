/*
 * Keeps the permission prompts that are up and hands the user's decision back to the callers
 * waiting for it. ask() joins a pending prompt of the same kind or puts up a new one; both the
 * operator's answer() and a queued policy answer end in answerPrompt(), which takes the prompt
 * down and runs its resolutions. The pending list, oldest first, the history and the id counter
 * share one function-local static.
 */
#include "platform/privacy/permission_prompts.h"

#include <algorithm>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/privacy/permission_hardware.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

PermissionHardware& hardware() { return simulatedHardware<PermissionHardware>(); }

struct Pending {
  PermissionPrompt prompt;
  std::vector<PermissionPrompts::Resolution> resolutions;
};

struct State {
  std::vector<Pending> pending;
  std::vector<PermissionPrompt> shown;
  std::uint64_t nextId = 1;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

std::string PermissionPrompts::titleFor(PermissionKind kind) {
  const std::string app = "\u201C" + hardware().appName + "\u201D";
  switch (kind) {
    case PermissionKind::Camera:
      return app + " Would Like to Access the Camera";
    case PermissionKind::Microphone:
      return app + " Would Like to Access the Microphone";
    case PermissionKind::LocationWhenInUse:
      return "Allow " + app + " to use your location?";
    case PermissionKind::LocationAlways:
      return "Allow " + app + " to use your location even when you are not using the app?";
    case PermissionKind::Motion:
      return app + " Would Like to Access Your Motion & Fitness Activity";
  }
  return app;
}

void PermissionPrompts::ask(PermissionKind kind, PermissionAnswer policy, Resolution resolve) {
  State& s = state();
  auto same = std::find_if(s.pending.begin(), s.pending.end(),
                           [&](const Pending& p) { return p.prompt.kind == kind; });
  // A joining caller adds only its resolution; its policy is not looked at. If Camera is up for
  // the operator and a second ask says Allow, both callers still wait for the operator.
  if (same != s.pending.end()) {
    same->resolutions.push_back(std::move(resolve));
    return;
  }
  const PermissionPrompt prompt{s.nextId++, kind, titleFor(kind)};
  s.pending.push_back(Pending{prompt, {std::move(resolve)}});
  noteScreenChange();
  s.shown.push_back(prompt);
  if (const auto onShow = hardware().onShow) onShow(prompt);
  if (policy != PermissionAnswer::Operator) {
    const bool allow = policy == PermissionAnswer::Allow;
    // The task carries the id rather than a position, so if the operator has answered by then it
    // finds nothing and does nothing.
    MainQueue::main().async([id = prompt.id, allow] { answerPrompt(id, allow); });
  }
}

std::optional<PermissionPrompt> PermissionPrompts::pending() {
  const State& s = state();
  if (s.pending.empty()) return std::nullopt;
  return s.pending.front().prompt;
}

std::vector<PermissionPrompt> PermissionPrompts::allPending() {
  std::vector<PermissionPrompt> prompts;
  for (const Pending& p : state().pending) prompts.push_back(p.prompt);
  return prompts;
}

bool PermissionPrompts::answer(bool allow) {
  const State& s = state();
  if (s.pending.empty()) return false;
  return answerPrompt(s.pending.front().prompt.id, allow);
}

bool PermissionPrompts::answerPrompt(std::uint64_t id, bool allow) {
  State& s = state();
  auto it = std::find_if(s.pending.begin(), s.pending.end(),
                         [&](const Pending& p) { return p.prompt.id == id; });
  if (it == s.pending.end()) return false;  // answered already, or dropped by a reset
  // Taken out of the list before any callback runs: a resolution that asks for the same kind again
  // gets a new prompt instead of joining this one, and changes to the list cannot disturb the loop
  // below.
  Pending answered = std::move(*it);
  s.pending.erase(it);
  noteScreenChange();
  if (const auto onAnswer = hardware().onAnswer) onAnswer(answered.prompt, allow);
  for (Resolution& resolve : answered.resolutions) {
    if (resolve) resolve(allow);
  }
  return true;
}

const std::vector<PermissionPrompt>& PermissionPrompts::shown() { return state().shown; }

void PermissionPrompts::resetForTesting() {
  State& s = state();
  // nextId keeps counting, so an answer task queued before the reset cannot match a prompt shown
  // after it.
  s.pending.clear();
  s.shown.clear();
}

}  // namespace dvz
