// The Light Sensor test: the screen is dimmed and the operator holds the device under a light;
// any change of the brightness that the platform reports within a 9 s countdown passes. A run
// without one offers a retry.
#include <cstdio>
#include <string>

#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kLightSensor = "Light Sensor";
constexpr const char* kStepSelector = "LightSensor_timer_action";

// Takes the platform's 0 to 1 scale and keeps one decimal: 0.456 becomes "Brightness:- 45.6%".
std::string percent(double brightness) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", brightness * 100);
  return std::string("Brightness:- ") + text + "%";
}

std::string countdownText(std::int64_t counter, const std::string& brightnessLine) {
  return "Countdown:- " + std::to_string(counter) + "\n" + brightnessLine;
}

}  // namespace

void ViewController::startLightSensorTest() {
  presentViewController(ManualViewController, true);
  titlelabelTest->setText(kLightSensor);
  discriptionLabel->setText("Place the device under a light emitting source.");
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // Read before the dimming below, so that restoreLightSensorBrightness() brings back the
  // operator's level and not 0.1.
  brightVal = UIScreen::mainScreen().brightness();
  // Only a change seen in this run counts.
  bBrightness = false;

  addSkipButtonToPage("skipLightSensorTestWithSender:", &ViewController::skipLightSensorTestWithSender);

  // The call at the end of this method takes the first step at once, so the label starts at 9 and
  // the count reaches 0 nine seconds later.
  counter = 10;
  showCentredCountLabel();

  // The test's own dimming comes before the observer, so it never counts as a change.
  UIScreen::mainScreen().setBrightness(0.1);
  std::weak_ptr<ViewController> weak = self();
  lightSensorNotif.addObserver(std::weak_ptr<void>(weak), UIScreenBrightnessDidChangeNotification,
                               [weak](const NSNotification&) {
                                 if (auto runner = weak.lock()) runner->Brightness_Change();
                               });
  LightSensor_timer_action();
}

// Runs once a second and redraws the label. The next step is queued before the count is checked,
// so the step that reaches 0 has already queued one more; endLightSensorCountdown() must cancel
// it, or the ending would run twice.
void ViewController::LightSensor_timer_action() {
  if (counter >= 1) {
    --counter;
    performInAttempt(kStepSelector, seconds(1), &ViewController::LightSensor_timer_action);
  }
  const double brightness = UIScreen::mainScreen().brightness();
  // A level is shown here only at exactly full brightness; one written by Brightness_Change() in
  // between lasts until the next step.
  Countlabelinfo->setText(
      countdownText(counter, brightness == 1.0 ? percent(brightness) : "Brightness:- Not Changing"));
  if (counter == 1) tempUiButton->removeFromSuperview();
  if (counter == 0) endLightSensorCountdown();
}

// Only marks the change and shows the level; the verdict waits for the countdown. A change at 2 s
// still passes at 9 s.
void ViewController::Brightness_Change() {
  bBrightness = true;
  Countlabelinfo->setText(countdownText(counter, percent(UIScreen::mainScreen().brightness())));
}

void ViewController::restoreLightSensorBrightness() {
  // Tests whether a level is saved, not its value, so a saved 0.0 is restored too; the reset makes
  // a second call do nothing.
  if (brightVal) UIScreen::mainScreen().setBrightness(*brightVal);
  brightVal.reset();
}

void ViewController::endLightSensorCountdown() {
  // The observer goes before the brightness is restored, so that the test's own change does not
  // reach Brightness_Change().
  lightSensorNotif.removeObserver(this, UIScreenBrightnessDidChangeNotification);
  MainQueue::main().cancelPreviousPerformRequests(this, kStepSelector);
  Countlabelinfo->setText("");
  Countlabelinfo->hidden = true;
  Countlabelinfo->removeFromSuperview();
  auto status = makeImageView(100, 100);
  discriptionLabel->setText("");
  std::weak_ptr<ViewController> weak = self();

  if (bBrightness) {
    if (!endAttempt()) return;
    restoreLightSensorBrightness();
    status->image = UIImage::imageNamed("light_sensor_pass");
    TestResult.push_back("M_" + kLightSensor + "#Pass");
    sendMessage(hostMessage(kLightSensor, "pass"));
    // The attempt is already ended here, so the closing runs on a plain delay and checks only that
    // the runner still exists. The failing branch leaves the attempt open for the retry alert and
    // binds its steps to it.
    dispatchAfter(milliseconds(2500), [weak, status] {
      auto runner = weak.lock();
      if (!runner) return;
      status->removeFromSuperview();
      runner->counter = 0;
      runner->ManualViewController->dismissViewControllerAnimated(true, [weak] {
        if (auto r = weak.lock()) r->startNextTest();
      });
    });
    return;
  }

  status->image = UIImage::imageNamed("light_sensor_fail");
  restoreLightSensorBrightness();
  afterInAttempt(milliseconds(2000), [status](ViewController& runner) {
    status->removeFromSuperview();
    runner.counter = 0;
    std::weak_ptr<ViewController> weakRunner = runner.self();
    // The completion runs after the dismissal, when another attempt may have begun; the attempt
    // noted beforehand keeps a stale completion from showing its alert.
    runner.ManualViewController->dismissViewControllerAnimated(
        true, [weakRunner, attempt = runner.currentAttempt()] {
          auto r = weakRunner.lock();
          if (!r || !r->isCurrentAttempt(attempt)) return;
          r->presentViewController(
              r->makeRetryAlert(
                  kLightSensor, [](ViewController& again) { again.restartCurrentTest(); },
                  [](ViewController& failed) {
                    failed.reportManualResultAndContinue(
                        ViewController::RecordFirst{}, "M_" + kLightSensor + "#Fail",
                        hostMessage(kLightSensor, "Fail"));
                  }),
              true);
        });
  });
}

void ViewController::skipLightSensorTestWithSender(UIButton& sender) {
  // Nothing is touched unless endAttempt() succeeds; otherwise this tap neither records a result
  // nor starts the next test.
  if (!endAttempt()) return;
  const auto keep = sender.shared_from_this();
  lightSensorNotif.removeObserver(this, UIScreenBrightnessDidChangeNotification);
  MainQueue::main().cancelPreviousPerformRequests(this, kStepSelector);
  sender.hidden = true;
  sender.removeFromSuperview();
  removePageImageViews();
  restoreLightSensorBrightness();
  Countlabelinfo->setText("");
  Countlabelinfo->hidden = true;
  Countlabelinfo->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage(hostMessage(kLightSensor, "skip"));
  TestResult.push_back("M_" + kLightSensor + "#Skip");
  startNextTest();
}

}  // namespace dvz
