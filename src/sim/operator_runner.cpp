/*
 * Runs queued commands one at a time as tasks of the main queue. append() schedules a start task,
 * startNext() wraps the front command in a Run and starts its step, and the step reports its end
 * through that Run to ended(), which schedules the next start. Between start and end, an idle
 * observer lets the current step look whenever the screen's change count has moved.
 */
#include "sim/operator_runner.h"

#include "platform/ui/screen_changes.h"

namespace dvz {

// One run of one command: the control its step reports to. Its timers are cancelled when it ends
// or dies, and check that it is still running, so a step's late callbacks never act.
class OperatorRunner::Run final : public StepControl,
                                  public std::enable_shared_from_this<OperatorRunner::Run> {
 public:
  Run(OperatorRunner& runner, OperatorCommand command)
      : runner_(runner), command_(std::move(command)) {}
  ~Run() { cancelTimers(); }

  const OperatorCommand& command() const { return command_; }
  bool running() const { return running_; }

  void done() override { end(nullptr); }
  void fail(const std::string& why) override { end(&why); }
  void stopRunning() override { runner_.stopped_ = true; }

  void after(Duration delay, Task task) override {
    if (running_) timers_.push_back(MainQueue::main().after(delay, guarded(std::move(task))));
  }
  void every(Duration interval, Task task) override {
    if (running_) {
      timers_.push_back(MainQueue::main().scheduleRepeating(interval, guarded(std::move(task))));
    }
  }

 private:
  // The weak pointer keeps a timer from prolonging the run's life, while the locked one holds the
  // run until the task returns, even if the task ends it.
  Task guarded(Task task) {
    return [weak = weak_from_this(), task = std::move(task)] {
      if (auto self = weak.lock(); self && self->running_) task();
    };
  }
  void cancelTimers() {
    if (!MainQueue::installed()) return;
    for (TaskId id : timers_) MainQueue::main().cancel(id);
    timers_.clear();
  }
  // running_ falls first, so a second done() or fail(), even one made from within the callbacks
  // below, does nothing.
  void end(const std::string* failure) {
    if (!running_) return;
    running_ = false;
    cancelTimers();
    runner_.ended(shared_from_this(), failure);
  }

  OperatorRunner& runner_;
  OperatorCommand command_;
  std::vector<TaskId> timers_;
  bool running_ = true;
};

OperatorRunner::OperatorRunner(Events events)
    : events_(std::move(events)), lookedAt_(screenChangeCount()) {
  idleObserver_ = MainQueue::main().whenIdle([this] {
    if (!current_ || screenChangeCount() == lookedAt_) return;
    // Noted before the poll, so a change that the step itself makes brings another look. With no
    // current command the count stays old, and the next command gets its look.
    lookedAt_ = screenChangeCount();
    poll();
  });
}

OperatorRunner::~OperatorRunner() {
  if (!MainQueue::installed()) return;
  if (startTask_ != 0) MainQueue::main().cancel(startTask_);
  MainQueue::main().removeIdleObserver(idleObserver_);
}

void OperatorRunner::append(OperatorCommand command) {
  if (stopped_) return;
  queued_.push_back(std::move(command));
  scheduleNext();
}

void OperatorRunner::append(const std::vector<OperatorCommand>& commands) {
  for (const auto& command : commands) append(command);
}

const OperatorCommand* OperatorRunner::current() const {
  return current_ ? &current_->command() : nullptr;
}

void OperatorRunner::poll() {
  // The copy keeps the run alive when the step ends during this call.
  if (auto run = current_) run->command().step->screenMayHaveChanged(*run);
}

void OperatorRunner::scheduleNext() {
  // At most one start task is pending; ended() calls again when the current command is over.
  if (current_ || startTask_ != 0 || queued_.empty()) return;
  startTask_ = MainQueue::main().async([this] {
    // Cleared before the start: a step that ends at once reaches scheduleNext() from inside
    // startNext(), which would otherwise refuse to schedule.
    startTask_ = 0;
    startNext();
  });
}

void OperatorRunner::startNext() {
  // This is a new task, so the previous run's calls have returned and it can be released.
  finished_.reset();
  if (current_ || queued_.empty() || stopped_) return;
  current_ = std::make_shared<Run>(*this, std::move(queued_.front()));
  queued_.pop_front();
  auto run = current_;
  if (events_.starting) events_.starting(run->command());
  run->command().step->start(*run);
}

void OperatorRunner::ended(const std::shared_ptr<Run>& run, const std::string* failure) {
  if (run != current_) return;
  // current_ is empty from here on, so the callbacks may append() or clear(). The failure is
  // reported before the queue is examined: an owner that clears it there gets idle next.
  finished_ = std::move(current_);
  if (failure && events_.failed) events_.failed(run->command(), *failure);
  if (stopped_) queued_.clear();
  if (queued_.empty()) {
    if (events_.idle) events_.idle();
  } else {
    scheduleNext();
  }
}

}  // namespace dvz
