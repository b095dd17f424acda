// The runner's handlers of the application moving to and from the background. On the return, the
// running test is picked by the page's title and checked again.
#include "core/page_titles.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "platform/media/audio_session.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/ui/uikit.h"
#include "platform/foundation/console.h"

namespace dvz {

namespace {
const std::string kFingerprintWaiting =
    "Please put the finger on fingerprint sensor which is saved, to the device.";
const std::string kFaceIDWaiting =
    "Please show the face id to the front camera, which is saved to the device.";
}  // namespace

bool ViewController::isManualPageShown() const {
  return ManualViewController->presentingViewController() != nullptr;
}

bool ViewController::liveCallAwaitsAnswer() const {
  return titlelabelTest->text() == kTitleLiveCall &&
         discriptionLabel->text().find("Tap on Call") != std::string::npos;
}

void ViewController::askLiveCallQuestion() {
  // Both the foreground and the become-active handler see a return from a call; ask once.
  if (liveCallPromptShown) return;
  liveCallPromptShown = true;
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert("Live Call", "Are you able to make a call?", "Live Call"),
                        true);
}

void ViewController::AppEnterBackground() {
  viewWillDisappear = true;
  Console::print("AppEnterBackground");
}

void ViewController::AppWillResignActive() { Console::print("AppWillResignActive"); }

void ViewController::AppEnterForeground() {
  Console::print("AppEnterForeground");
  // A title left over from a finished test must not run that test again from another screen.
  if (isManualPageShown()) recheckRunningTest();
  viewWillDisappear = false;
}

void ViewController::recheckRunningTest() {
  // Each check reads the page afresh: an earlier one may have moved the page on.
  const auto pageTitle = [this] { return titlelabelTest->text(); };
  const auto description = [this] { return discriptionLabel->text(); };

  if (!volumeCenterView->hidden && pageTitle() == kTitleVolumeKeys) {
    auto session = AVAudioSession::sharedInstance();
    NSErrorPtr error;
    if (!session->setActive(true, &error) && error) Console::print(error->localizedDescription);
    session->removeObserver(this, "outputVolume1");
    std::weak_ptr<ViewController> weak = self();
    session->addObserver(std::weak_ptr<void>(weak), "outputVolume1", NSKeyValueObservingOptionNew,
                         nullptr,
                         [weak](const std::string& keyPath, const void* object,
                                const NSKeyValueChange& change, void* context) {
                           if (auto runner = weak.lock())
                             runner->observeValueForKeyPath_ofObject_change_context(
                                 keyPath, object, change, context);
                         });
  }
  if (pageTitle() == kTitleFingerprintSensor && description() != kFingerprintWaiting) {
    startFingerprintSensorTest();
  }
  if (pageTitle() == kTitleFaceID && description() != kFaceIDWaiting) startFingerprintSensorTest();
  if (pageTitle() == kTitleWifi) buttonActionwifi();
  if (liveCallAwaitsAnswer()) askLiveCallQuestion();
  if (pageTitle() == kTitleBluetooth && !bSettingSkipDialog && bluetoothManager) {
    TestStart = true;
    centralManagerDidUpdateState(*bluetoothManager);
  }
  // Only a GPS test that waits for the operator is checked again: one still checking on its own
  // gives its own verdict.
  if (pageTitle() == kTitleGPS && gpsAwaitsReturn()) {
    SettingButton->hidden = true;
    SkipButton->hidden = true;
    GPSTitleView->hidden = true;
    discriptionLabel->setText("Checking GPS status...");
    if (CLLocationManager::locationServicesEnabled()) {
      afterInAttempt(milliseconds(100), [](ViewController& runner) {
        runner.recheckGPSOnForeground();
      });
    } else {
      discriptionLabel->setText("GPS is off.");
      gpsManager->stopUpdatingLocation();
      failGPSTest();
    }
  }
}

void ViewController::AppDidBecomeActive() {
  Console::print("AppDidBecomeActive in view controller");
  if (isManualPageShown() && liveCallAwaitsAnswer()) askLiveCallQuestion();
}

}  // namespace dvz
