/*
 * Takes the application from launch to a manual test on the virtual clock, then plays the operator
 * and reads back what the screen and the station show. startUntilManualButton() sets `runner` and
 * `station`, and startManual() builds on it. title(), description() and records() dereference the
 * runner and messages() the station, so they need that start to have succeeded. Start-up and op()
 * share one way of waiting: run what is due, look again, then jump to the next scheduled task.
 */
#include "support/manual_test_fixture.h"

#include "core/pt_manager.h"
#include "platform/ui/alert.h"
#include "platform/ui/driver.h"
#include "sim/operator_command.h"
#include "sim/screen_text.h"

namespace dvz::apptest {
namespace {

// Long enough for any start-up: the progress, the permission prompts and the automatic phase.
constexpr std::int64_t kStartLimitMs = 120'000;

}  // namespace

bool ManualTestFixture::startUntilManualButton(const std::string& list) {
  launch();
  runner = rootRunner();
  if (!runner) {
    ADD_FAILURE() << "no runner on screen after launch";
    return false;
  }
  station = connectStation();
  if (!station) {
    ADD_FAILURE() << "no station could connect";
    return false;
  }
  // The list travels as its plain characters, one byte each, with no archive around it.
  const std::vector<std::uint8_t> bytes(list.begin(), list.end());
  if (!station->sendFrame(testListFrameType, 0, bytes, Station::mainQueuePump())) {
    ADD_FAILURE() << "the station could not send the list";
    return false;
  }
  settle();
  // The limit is virtual time, so reaching it need not take two real minutes.
  const TimePoint deadline = queue_.now() + milliseconds(kStartLimitMs);
  // The button counts as offered once it sits in a view and is not hidden. The wait fails at the
  // limit, or earlier when advanceToNext() has nothing to move to.
  while (!(runner->Manualbutton->superview() && !runner->Manualbutton->hidden)) {
    queue_.runUntilIdle();
    if (queue_.now() >= deadline || !queue_.advanceToNext()) {
      ADD_FAILURE() << "\"Manual Tests\" never came; the screen:\n" << screen();
      return false;
    }
  }
  settle();
  // What start-up sent ("GetAllTests", the automatic results) is behind us.
  received(*station);
  return true;
}

bool ManualTestFixture::startManual(const std::string& list) {
  if (!startUntilManualButton(list)) return false;
  if (!tapButtonWithTitle("Manual Tests")) {
    ADD_FAILURE() << "could not tap \"Manual Tests\"; the screen:\n" << screen();
    return false;
  }
  settle();
  return true;
}

void ManualTestFixture::at(std::int64_t ms) {
  const TimePoint when = mark_ + milliseconds(ms);
  // A failed assertion returns from here, so the queue is not asked to go backwards. With the mark
  // at 5000 ms and the clock at 5100, at(300) aims for 5300 and advances 200.
  ASSERT_GE(when, queue_.now()) << "that time has passed";
  queue_.advance(when - queue_.now());
  settle();
}

void ManualTestFixture::op(const std::string& lines) {
  std::vector<OperatorCommand> commands;
  try {
    commands = parseScript(lines, "test");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return;
  }
  OperatorRunner::Events events;
  // Failures are gathered here and reported after the queue has settled, so the screen printed
  // with them is the one the commands left behind.
  events.failed = [this](const OperatorCommand& command, const std::string& why) {
    failures_.push_back(command.source.where() + ": " + command.text + ": " + why);
  };
  OperatorRunner operatorRunner(std::move(events));
  operatorRunner.append(commands);
  failures_.clear();
  const TimePoint deadline = queue_.now() + milliseconds(kStartLimitMs);
  while (operatorRunner.busy() && !operatorRunner.stopped()) {
    queue_.runUntilIdle();
    operatorRunner.poll();
    // Looked at again before time moves, so the clock does not jump ahead once the last command is
    // done.
    if (!operatorRunner.busy()) break;
    if (queue_.now() >= deadline || !queue_.advanceToNext()) break;
  }
  settle();
  if (operatorRunner.busy()) ADD_FAILURE() << "operator commands never ended:\n" << lines;
  for (const std::string& failure : failures_) {
    ADD_FAILURE() << failure << "\nthe screen:\n" << screen();
  }
}

std::shared_ptr<UIViewController> ManualTestFixture::page() const {
  return runner ? runner->ManualViewController : nullptr;
}

std::string ManualTestFixture::title() const { return runner->titlelabelTest->text(); }

std::string ManualTestFixture::description() const {
  const auto& label = runner->discriptionLabel;
  // Attributed text wins when the label has it; the plain text is the fallback.
  if (const auto& attributed = label->attributedText()) return attributed->string();
  return label->text();
}

bool ManualTestFixture::pageShown() const {
  return runner && runner->ManualViewController->presentingViewController() != nullptr;
}

std::shared_ptr<UIAlertController> ManualTestFixture::frontAlert() const { return topAlert(); }

const std::vector<std::string>& ManualTestFixture::records() const { return runner->TestResult; }

std::vector<std::string> ManualTestFixture::messages() { return received(*station); }

std::string ManualTestFixture::screen() const { return operatorScreen(); }

}  // namespace dvz::apptest
