// The standard endings of a manual test: the Yes/No/Retry prompt, retries, the per-test Skip and
// the reporters. Each ends the running attempt once and then starts the token at indx; a second
// ending of the same attempt does nothing.
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_session.h"
#include "core/main_skip_button.h"
#include "platform/ui/uikit.h"
#include "platform/foundation/console.h"

namespace dvz {

// Starts the token at indx, and startManualTest then moves indx one further. An empty list or a
// position past the end is only logged, so the run stays where it is.
void ViewController::startNextTest() {
  if (indx < 0 || indx >= static_cast<std::int64_t>(ManualTest.size())) {
    Console::print("No manual test at position " + std::to_string(indx) + " of " +
                   std::to_string(ManualTest.size()));
    return;
  }
  startManualTest(ManualTest[static_cast<std::size_t>(indx)]);
}

// Only builds the alert; the caller presents it. The attempt number is taken here, so the alert
// must be built while the test it asks about is running, or its answers will be ignored.
std::shared_ptr<UIAlertController> ViewController::makeVerdictAlert(const std::string& alertTitle,
                                                                    const std::string& message,
                                                                    const std::string& name) {
  auto alert = UIAlertController::alertControllerWithTitle(alertTitle, message,
                                                           UIAlertControllerStyle::Alert);
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  // An answer counts only for the attempt that asked.
  const auto answer = [weak, attempt](std::function<void(ViewController&)> step) {
    // Holds the runner weakly, so an alert that is still up does not keep it alive, and its
    // buttons do nothing once it is gone.
    return [weak, attempt, step = std::move(step)](const UIAlertActionPtr&) {
      auto runner = weak.lock();
      if (runner && runner->isCurrentAttempt(attempt)) step(*runner);
    };
  };
  alert->addAction(UIAlertAction::actionWithTitle(
      "Yes", UIAlertActionStyle::Default, answer([name](ViewController& runner) {
        runner.reportPromptVerdict(name, "#pass#%*", "#Pass");
      })));
  alert->addAction(UIAlertAction::actionWithTitle(
      "No", UIAlertActionStyle::Default, answer([name](ViewController& runner) {
        runner.reportPromptVerdict(name, "#fail#%*", "#Fail");
      })));
  alert->addAction(UIAlertAction::actionWithTitle(
      "Retry", UIAlertActionStyle::Default,
      answer([](ViewController& runner) { runner.retryCurrentTest(); })));
  return alert;
}

// For "Live Call" answered with Yes, the station gets "*%Hello#Live Call#pass#%*" and the record
// is "M_Live Call#Pass". The two suffixes differ in case and ending, which is why both are passed
// in.
void ViewController::reportPromptVerdict(const std::string& name, const std::string& messageSuffix,
                                         const std::string& recordSuffix) {
  if (!endAttempt()) return;
  bTap = false;
  bRetap = false;
  sendMessage("*%Hello#" + name + messageSuffix);
  TestResult.push_back("M_" + name + recordSuffix);
  startNextTest();
}

// indx already points past the running test, so it steps back by one: with test 3 running indx is
// 4, goes to 3, and startManualTest makes it 4 again. bRetap tells the test that it is being
// repeated.
void ViewController::retryCurrentTest() {
  if (!endAttempt()) return;
  bRetap = true;
  bTap = false;
  if (indx > 0) --indx;
  startNextTest();
}

// Steps back as retryCurrentTest does but leaves bRetap alone, so a first run stays a first run
// and a retry stays a retry.
void ViewController::restartCurrentTest() {
  if (!endAttempt()) return;
  bTap = false;
  if (indx > 0) --indx;
  startNextTest();
}

void ViewController::buttonActionMainSkiptestWithSender(MyMainSkipButton& sender) {
  // Comes before any change to the page, so a late tap cannot dismiss the page or record a skip
  // for the test that now runs.
  if (!endAttempt()) return;
  // The button may be owned only by its superview; keep it while its own action runs.
  const auto keep = sender.shared_from_this();
  // These two names have a route-change observer to take down; left in place, plugging in a
  // headset during a later test would still call it. The label is shared by the tests, so its
  // colour goes back to black as well.
  if (sender.name == "Headphone Earpiece" || sender.name == "Microphone Headset") {
    BeforeNotification.removeObserver(static_cast<const void*>(this),
                                      AVAudioSessionRouteChangeNotification);
    discriptionLabel->textColor = UIColor::blackColor();
  }
  bRetap = false;
  sender.hidden = true;
  sender.removeFromSuperview();
  if (sender.button) sender.button->hidden = true;
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back("M_" + sender.name + "#Skip");
  sendMessage(hostMessage(sender.name, "Skip"));
  startNextTest();
}

// Sends first and records second. The page stays up, unlike in the endings below that dismiss it.
void ViewController::reportVerdictAndContinue(const std::string& message,
                                              const std::string& record) {
  if (!endAttempt()) return;
  bRetap = false;
  bTap = false;
  sendMessage(message);
  TestResult.push_back(record);
  startNextTest();
}

void ViewController::reportManualResultAndContinue(const std::string& message,
                                                   const std::string& record) {
  if (!endAttempt()) return;
  bTap = false;
  bRetap = false;  // the next test must not take itself for a retry
  sendMessage(message);
  TestResult.push_back(record);
  startNextTest();
}

// The RecordFirst tag picks this overload, which swaps both the arguments and the steps: the
// record is in TestResult before the message goes out. Without the tag, two strings in this order
// would be taken as message and record.
void ViewController::reportManualResultAndContinue(RecordFirst, const std::string& record,
                                                   const std::string& message) {
  if (!endAttempt()) return;
  bTap = false;
  bRetap = false;
  TestResult.push_back(record);
  sendMessage(message);
  startNextTest();
}

// `form` decides two things: Remove takes the view away without hiding it, and
// HideAndRemoveRecordFirst stores the record before sending. `view` may be null, and the verdict
// is then reported all the same.
void ViewController::finishTestWithStatusImage(const std::shared_ptr<UIView>& view,
                                               const std::string& message,
                                               const std::string& record, StatusImageForm form) {
  if (!endAttempt()) return;
  if (view) {
    if (form != StatusImageForm::Remove) view->hidden = true;
    view->removeFromSuperview();
  }
  bRetap = false;
  ManualViewController->dismissViewControllerAnimated(true);
  if (form == StatusImageForm::HideAndRemoveRecordFirst) {
    TestResult.push_back(record);
    sendMessage(message);
  } else {
    sendMessage(message);
    TestResult.push_back(record);
  }
  startNextTest();
}

void ViewController::reportSettingsDialogSkip(const std::string& message,
                                              const std::string& record) {
  if (!endAttempt()) return;
  // While this flag is set, recheckRunningTest skips its Bluetooth check, so it must not stay set
  // for the next test.
  bSettingSkipDialog = false;
  bRetap = false;
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage(message);
  TestResult.push_back(record);
  startNextTest();
}

// Sends and records nothing; it only clears up and moves on. The counter is reset after
// endAttempt, so a stale call cannot zero the count of the test that follows.
void ViewController::resetCounterAndFinishTest(const std::shared_ptr<UIView>& view) {
  if (!endAttempt()) return;
  counter = 0;
  if (view) {
    view->hidden = true;
    view->removeFromSuperview();
  }
  bRetap = false;
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

// Adds no message or record either, and leaves `counter` untouched.
void ViewController::finishManualTest(const std::shared_ptr<UIView>& view) {
  if (!endAttempt()) return;
  if (view) view->removeFromSuperview();
  bRetap = false;
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

// Does not end the attempt or start the next test: that is left to `continuation`, which is
// scheduled for one second later within the same attempt.
void ViewController::finishTimedTest(std::function<void(ViewController&)> continuation) {
  if (tempUiButton) tempUiButton->removeFromSuperview();
  afterInAttempt(seconds(1), std::move(continuation));
}

}  // namespace dvz
