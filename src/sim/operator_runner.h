#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "sim/operator_command.h"

namespace dvz {

// Runs operator commands on the main queue, one after another, without ever blocking it: each
// command is a step that ends later (a wait when its text shows, a sleep when its time has
// passed), and the next one starts in a later main-queue task. Works alike on the virtual clock
// and on real time.
class OperatorRunner {
 public:
  struct Events {
    // A command failed; the commands after it still run unless the owner clear()s them.
    std::function<void(const OperatorCommand& command, const std::string& why)> failed;
    // The last queued command has ended.
    std::function<void()> idle;
    // A command is about to act on the screen (an operator looks before touching).
    std::function<void(const OperatorCommand& command)> starting;
  };

  explicit OperatorRunner(Events events = {});
  ~OperatorRunner();
  OperatorRunner(const OperatorRunner&) = delete;
  OperatorRunner& operator=(const OperatorRunner&) = delete;

  void append(OperatorCommand command);
  void append(const std::vector<OperatorCommand>& commands);
  // Drops the queued commands; the one running goes on.
  void clear() { queued_.clear(); }

  // Lets a waiting command look at the screen now. The runner also looks by itself whenever the
  // main queue has run what was ready and the screen changed since its last look.
  void poll();

  // A command runs or waits to start.
  bool busy() const { return current_ != nullptr || !queued_.empty(); }
  // `quit` ran: later commands are ignored.
  bool stopped() const { return stopped_; }
  // The command that runs now, if any.
  const OperatorCommand* current() const;

 private:
  class Run;

  void scheduleNext();
  void startNext();
  void ended(const std::shared_ptr<Run>& run, const std::string* failure);

  Events events_;
  std::deque<OperatorCommand> queued_;
  std::shared_ptr<Run> current_;
  std::shared_ptr<Run> finished_;  // kept until the next turn: it may still be on the stack
  TaskId startTask_ = 0;
  TaskId idleObserver_ = 0;
  std::uint64_t lookedAt_ = 0;
  bool stopped_ = false;
};

}  // namespace dvz
