#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/main_queue.h"

namespace dvz {

// What a running operator command may do. A step ends exactly once, by done() or fail(); calls
// after that are ignored. Its timers never fire after it ended, so their tasks may use the
// control they were given.
class StepControl {
 public:
  virtual void done() = 0;
  virtual void fail(const std::string& why) = 0;
  virtual void after(Duration delay, Task task) = 0;
  virtual void every(Duration interval, Task task) = 0;
  // No later command runs (`quit`).
  virtual void stopRunning() = 0;

 protected:
  ~StepControl() = default;
};

// A parsed operator command, ready to run any number of times: it keeps no state of a run.
class OperatorStep {
 public:
  virtual ~OperatorStep() = default;
  // Begins the command on the main queue; it may end at once or later.
  virtual void start(StepControl& control) const = 0;
  // The screen changed since the command last looked (or someone asks it to look now).
  virtual void screenMayHaveChanged(StepControl& control) const { (void)control; }
};

using OperatorStepPtr = std::shared_ptr<const OperatorStep>;

// A step that does one thing at once and ends.
OperatorStepPtr makeStep(std::function<void(StepControl&)> start);
// A step that changes the device and is done.
OperatorStepPtr makeChangeStep(std::function<void()> change);

}  // namespace dvz
