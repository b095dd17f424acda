// The Proximity Sensor test: proximity monitoring goes on and the first report of an object near
// the sensor within 5 s passes. A device whose monitoring does not switch on says "NA"; a run
// without a near report offers a retry. Monitoring is off again after every ending.
#include <string>

#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/device/ui_device.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kProximitySensor = "Proximity Sensor";
constexpr const char* kEndSelector = "endProximityTest";

}  // namespace

void ViewController::startProximitySensorTest() {
  presentViewController(ManualViewController, true);
  titlelabelTest->setText(kProximitySensor);
  discriptionLabel->setText("");
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // proximityChanged() ignores reports once bTap is set, so with a leftover true this run could
  // not pass.
  bTap = false;
  UIDevice& device = UIDevice::currentDevice();
  device.setProximityMonitoringEnabled(true);

  // The platform leaves the property false when the device has no sensor, so reading it back after
  // switching it on is the check.
  if (!device.isProximityMonitoringEnabled()) {
    discriptionLabel->setText("Proximity sensor is not available in this device.");
    auto image = makeImageView(100, 100);
    image->image = UIImage::imageNamed("proximity");
    image->alpha = 0.45;
    sendMessage(hostMessage(kProximitySensor, "NA"));
    TestResult.push_back("M_" + kProximitySensor + "#NA");
    afterInAttempt(milliseconds(2000),
                   [image](ViewController& runner) { runner.finishManualTest(image); });
    return;
  }

  discriptionLabel->setText("Please put the phone next to your ear and hold for 2 sec.");
  proximityGifImageView = std::make_shared<UIImageView>(
      CGRectMake((screenWidth() - 150) / 2, (screenHeight() - 150) / 2, 200, 200));
  proximityGifImageView->image = UIImage::imageNamed("proximity_Sensor");
  ManualViewController->view()->addSubview(proximityGifImageView);

  addSkipButtonToPage("skipProximityTestWithSender:", &ViewController::skipProximityTestWithSender);

  std::weak_ptr<ViewController> weak = self();
  // Registered through a weak reference, so that the notification centre does not keep the runner
  // alive; stopProximityMonitoring() takes the observer off again.
  NSNotificationCenter::defaultCenter().addObserver(
      std::weak_ptr<void>(weak), UIDeviceProximityStateDidChangeNotification,
      [weak](const NSNotification& notification) {
        if (auto runner = weak.lock()) runner->proximityChanged(notification);
      });
  performInAttempt(kEndSelector, seconds(5), &ViewController::endProximityTest);
}

void ViewController::proximityChanged(const NSNotification&) {
  // The notification comes for both directions: moving away gives a false state and is ignored.
  // bTap lets only the first near report through while the verdict is shown.
  if (!UIDevice::currentDevice().proximityState() || bTap) return;
  bTap = true;
  discriptionLabel->setText("Proximity Sensor Pass");
  tempUiButton->removeFromSuperview();
  // Without this the limit could strike while the pass is shown: a near report at 4 s closes the
  // test at 6 s, and endProximityTest() would come at 5 s and put up a failure.
  MainQueue::main().cancelPreviousPerformRequests(this, kEndSelector);
  if (proximityGifImageView) {
    proximityGifImageView->hidden = true;
    proximityGifImageView->removeFromSuperview();
  }
  proximityImageCenter = makeImageView(90, 90);
  proximityImageCenter->image = UIImage::imageNamed("Proximity_Sensorpass");
  afterInAttempt(seconds(2), [](ViewController& runner) {
    if (!runner.endAttempt()) return;
    // Monitoring stays on through the 2 s of the verdict and must be off before the next test,
    // since an object near the sensor blanks the screen while it is on.
    runner.stopProximityMonitoring();
    runner.removePageImageViews();
    if (runner.proximityImageCenter) runner.proximityImageCenter->hidden = true;
    runner.sendMessage(hostMessage(kProximitySensor, "Pass"));
    runner.TestResult.push_back("M_" + kProximitySensor + "#Pass");
    runner.ManualViewController->dismissViewControllerAnimated(true);
    runner.startNextTest();
  });
}

void ViewController::endProximityTest() {
  tempUiButton->removeFromSuperview();
  // Stops the reports before the failure is shown, so that a near report in the following 1.3 s
  // cannot start a pass as well.
  stopProximityMonitoring();
  if (proximityGifImageView) {
    proximityGifImageView->hidden = true;
    proximityGifImageView->removeFromSuperview();
  }
  discriptionLabel->setText("Proximity Sensor Failed");
  proximityImageCenter = makeImageView(90, 90);
  proximityImageCenter->image = UIImage::imageNamed("Proximity_Sensorfail");
  // The attempt is not ended here: the retry alert decides whether the test runs again or "Fail"
  // is recorded.
  afterInAttempt(milliseconds(1300), [](ViewController& runner) {
    runner.removePageImageViews();
    runner.ManualViewController->dismissViewControllerAnimated(true);
    runner.presentViewController(
        runner.makeRetryAlert(
            kProximitySensor, [](ViewController& again) { again.restartCurrentTest(); },
            [](ViewController& failed) {
              failed.reportManualResultAndContinue(hostMessage(kProximitySensor, "Fail"),
                                                   "M_" + kProximitySensor + "#Fail");
            }),
        true);
  });
}

void ViewController::skipProximityTestWithSender(UIButton& sender) {
  if (!endAttempt()) return;
  const auto keep = sender.shared_from_this();
  sender.hidden = true;
  sender.removeFromSuperview();
  if (proximityImageCenter) proximityImageCenter->hidden = true;
  proximityImageCenter.reset();
  proximityGifImageView.reset();
  // The pending limit must go before the next test starts, or endProximityTest() could still
  // change the page under that test.
  MainQueue::main().cancelPreviousPerformRequests(this, kEndSelector);
  stopProximityMonitoring();
  removePageImageViews();
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage(hostMessage(kProximitySensor, "skip"));
  TestResult.push_back("M_" + kProximitySensor + "#Skip");
  startNextTest();
}

// The switch and the observer go together: a start that finds the sensor adds a new observer, and
// one left behind would report the same change twice after a retry.
void ViewController::stopProximityMonitoring() {
  UIDevice::currentDevice().setProximityMonitoringEnabled(false);
  NSNotificationCenter::defaultCenter().removeObserver(this,
                                                       UIDeviceProximityStateDidChangeNotification);
}

}  // namespace dvz
