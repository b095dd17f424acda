#pragma once

#include <optional>
#include <string>

#include "sim/operator_step.h"

namespace dvz {

// What a started operator step reported: that it ended, or why it failed. Steps that wait or
// repeat get nothing scheduled here; the commands tested with it act at once.
class StepOutcome final : public StepControl {
 public:
  void done() override { ended = true; }
  void fail(const std::string& why) override { failure = why; }
  void after(Duration, Task) override {}
  void every(Duration, Task) override {}
  void stopRunning() override {}
  bool ended = false;
  std::optional<std::string> failure;
};

}  // namespace dvz
