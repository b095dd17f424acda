#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"

namespace dvz {

// The silent-switch detector: one shared instance that, while it is on and not paused, checks the
// device's silent mode once every check interval and reports it to its callback (true: silent).
// Each check is a main-queue task of its own, as if it came from the detector's own queue: the
// callback is called there, never inside the call that changed a setting. The settings are
// written and never read back; a new interval starts the checks again from then.
class SilentSwitchDetector {
 public:
  using Callback = std::function<void(bool silent)>;

  static SilentSwitchDetector& shared();

  void setCheckInterval(double seconds);
  void setOn(bool on);
  void setPaused(bool paused);
  // An empty callback: none.
  void setCallback(Callback callback);

  // Every setting written, in order: "checkInterval 0.5", "on", "off", "paused", "not paused",
  // "callback", "no callback" (tests).
  const std::vector<std::string>& settingsWritten() const { return written_; }
  // Whether the checks are running (tests).
  bool checking() const { return timer_.has_value(); }

  // Off, not paused, no callback, nothing written (tests; each starts on a fresh queue).
  static void resetForTesting();

 private:
  SilentSwitchDetector() = default;
  // Starts or stops the checks as on and paused now say.
  void followSettings();
  void check() const;

  double interval_ = 1.0;
  bool on_ = false;
  bool paused_ = false;
  Callback callback_;
  std::optional<TaskId> timer_;
  std::vector<std::string> written_;
};

}  // namespace dvz
