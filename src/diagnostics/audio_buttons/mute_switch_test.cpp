// Mute Switch, or the Action Button on the models that have one in its place: for nine seconds
// the page follows the silent mode as the silent-switch detector reports it; a second after the
// window closes the operator says whether the device went between silent and normal mode. A
// model without the switch reports "NA" by itself.
#include "core/device_model.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/device/model_parts.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/silent_switch_detector.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kMuteSwitch = "Mute Switch";
const std::string kActionButton = "Action Button";
const std::string kWindowEnd = "endMuteswitchTest";
constexpr auto kWindow = seconds(9.0);
constexpr auto kVerdictDelay = milliseconds(1000);
constexpr auto kNotAvailableTime = milliseconds(2000);
constexpr double kCheckInterval = 0.5;

bool isActionButtonModel() { return modelHasActionButton(modelName()); }

// A detector report on the main queue: the picture and the description follow the mode, for the
// attempt that still listens and only for it. `instruction` is the description's first line.
void showSilentMode(const char* instruction, bool silent, const std::shared_ptr<UIImageView>& image,
                    const std::weak_ptr<ViewController>& weak, std::uint64_t attempt) {
  auto runner = weak.lock();
  if (!runner || !runner->isCurrentAttempt(attempt) ||
      runner->muteSwitchReportsAttempt != attempt) {
    return;
  }
  image->image = UIImage::imageNamed(silent ? "mute_state" : "unmute_state");
  runner->discriptionLabel->setText(std::string(instruction) +
                                    (silent ? "\n\nSilent Mode On" : "\n\nSilent Mode Off"));
}

void showMuteSwitchState(bool silent, const std::shared_ptr<UIImageView>& image,
                         const std::weak_ptr<ViewController>& weak, std::uint64_t attempt) {
  showSilentMode("Toggle the mute switch up/down", silent, image, weak, attempt);
}

void showActionButtonState(bool silent, const std::shared_ptr<UIImageView>& image,
                           const std::weak_ptr<ViewController>& weak, std::uint64_t attempt) {
  showSilentMode("Press & Hold the Action Button", silent, image, weak, attempt);
}

}  // namespace

bool ViewController::hasMuteSwitch() const { return modelHasMuteSwitch(modelName()); }

void ViewController::stopMuteSwitchDetector() {
  muteSwitchReportsAttempt = 0;
  SilentSwitchDetector& detector = SilentSwitchDetector::shared();
  detector.setCallback(nullptr);
  detector.setOn(false);
  detector.setPaused(true);
}

void ViewController::startMuteSwitchTest() {
  presentViewController(ManualViewController, true);
  const bool actionButton = isActionButtonModel();
  titlelabelTest->setText(actionButton ? kActionButton : kMuteSwitch);
  discriptionLabel->setText("");
  bTap = false;
  UIApplication::sharedApplication().idleTimerDisabled = true;

  if (!hasMuteSwitch()) {
    discriptionLabel->setText("Mute switch is not available in this device.");
    const auto image = makeImageView(100, 100);
    image->image = UIImage::imageNamed("unmute_state");
    image->alpha = 0.45;
    ptMan->sendObject(hostMessage(kMuteSwitch, "NA"), hostMessageFrameType);
    TestResult.push_back("M_Mute Switch#NA");
    afterInAttempt(kNotAvailableTime,
                   [image](ViewController& runner) { runner.finishManualTest(image); });
    return;
  }

  discriptionLabel->setText(actionButton ? "Press the Action Button."
                                         : "Toggle the mute switch up/down");
  const auto image = std::make_shared<UIImageView>(
      CGRectMake((screenWidth() - 90) / 2, (screenHeight() - 90) / 2, 90, 90));
  image->image = UIImage::imageNamed("unmute_state");
  ManualViewController->view()->addSubview(image);
  addSkipButtonToPage("skipMuteswitchTestWithSender:",
                      &ViewController::skipMuteswitchTestWithSender);

  SilentSwitchDetector& detector = SilentSwitchDetector::shared();
  detector.setCheckInterval(kCheckInterval);
  detector.setOn(true);
  detector.setPaused(false);
  const std::uint64_t attempt = currentAttempt();
  muteSwitchReportsAttempt = attempt;
  std::weak_ptr<ViewController> weak = self();
  const auto show = actionButton ? showActionButtonState : showMuteSwitchState;
  // The detector may call from any queue: the report itself runs on the main queue.
  detector.setCallback([image, weak, attempt, show](bool silent) {
    MainQueue::main().async([silent, image, weak, attempt, show] {
      show(silent, image, weak, attempt);
    });
  });
  performInAttempt(kWindowEnd, kWindow, &ViewController::endMuteswitchTest);
}

void ViewController::endMuteswitchTest() {
  if (tempUiButton) tempUiButton->removeFromSuperview();
  afterInAttempt(kVerdictDelay, [](ViewController& runner) { runner.askMuteSwitchVerdict(); });
}

void ViewController::askMuteSwitchVerdict() {
  stopMuteSwitchDetector();
  removePageImageViews();
  ManualViewController->dismissViewControllerAnimated(true);
  if (!isActionButtonModel()) {
    presentViewController(
        makeVerdictAlert(kMuteSwitch,
                         "Does the device able to toggle between silent and normal mode?",
                         kMuteSwitch),
        true);
    return;
  }
  // The answers are recorded under the button's own name; the station hears "Mute Switch".
  auto alert = UIAlertController::alertControllerWithTitle(
      kActionButton, "Does the Action Button capable of toggling between mute and normal mode?",
      UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(
      "Yes", UIAlertActionStyle::Default, answerInAttempt([](ViewController& runner) {
        runner.reportManualResultAndContinue(hostMessage(kMuteSwitch, "pass"),
                                             "M_Action Button#Pass");
      })));
  alert->addAction(UIAlertAction::actionWithTitle(
      "No", UIAlertActionStyle::Default, answerInAttempt([](ViewController& runner) {
        runner.reportManualResultAndContinue(hostMessage(kMuteSwitch, "fail"),
                                             "M_Action Button#Fail");
      })));
  alert->addAction(UIAlertAction::actionWithTitle(
      "Retry", UIAlertActionStyle::Default,
      answerInAttempt([](ViewController& runner) { runner.retryCurrentTest(); })));
  presentViewController(alert, true);
}

void ViewController::skipMuteswitchTestWithSender(UIButton& sender) {
  const auto keep = sender.shared_from_this();  // the page may hold the only reference
  MainQueue::main().cancelPreviousPerformRequests(this, kWindowEnd);
  stopMuteSwitchDetector();
  sender.removeFromSuperview();
  sender.hidden = true;
  removePageImageViews();
  ManualViewController->dismissViewControllerAnimated(true);
  reportManualResultAndContinue(hostMessage(kMuteSwitch, "skip"), "M_Mute Switch#Skip");
}

}  // namespace dvz
