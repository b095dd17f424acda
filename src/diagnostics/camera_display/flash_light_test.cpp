// Flash Light: each tap on the icon switches the default camera's torch on or off; four seconds
// after the first tap the torch goes off and the operator answers "Is flash light working?".
#include "core/main_skip_button.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_kit_support.h"
#include "platform/capture/capture_device.h"
#include "platform/foundation/console.h"
#include "platform/ui/attributed_string.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const char* const kName = "Flash Light";
constexpr Duration kWindow = seconds(4);

// A failed lock may leave the error pointer null, so that case prints "(null)" instead of
// dereferencing it.
void printError(const NSErrorPtr& error) {
  Console::print(error ? error->localizedDescription : "(null)");
}

}  // namespace

void ViewController::startFlashLightTest() {
  presentViewController(ManualViewController, true);
  titlelabelTest->setText(kName);
  const double size = discriptionLabel->font.pointSize();
  NSAttributedString text("Tap the icon to check ",
                          {UIFont::systemFontOfSize(size), UIColor::blackColor()});
  text.appendAttributedString(
      NSAttributedString(kName, {UIFont::boldSystemFontOfSize(size), UIColor::blackColor()}));
  discriptionLabel->setAttributedText(text);

  auto icon = makeIconButton("flashlightoff");
  addRunnerAction(*icon, *this,
                  "buttonActionFlashWithSender:", &ViewController::buttonActionFlashWithSender);
  auto skip = makeMainSkipButton(icon, kName);
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // Cleared for each run, because the first tap is recognised by finding this false. If it stayed
  // true from an earlier run, taps would switch the torch but the prompt would never be scheduled.
  bTap = false;
}

void ViewController::buttonActionFlashWithSender(UIButton& sender) {
  // The first tap takes the skip button away, so from then on the test ends through one of the
  // alerts. Later taps repeat this on a button that is already gone.
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  // Shared ownership lets the delayed closures below keep the icon until they remove or hide it.
  const auto icon = std::static_pointer_cast<UIButton>(sender.shared_from_this());
  const auto torch = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
  if (torch && torch->hasTorch()) {
    NSErrorPtr error;
    // The torch mode may be set only while the configuration lock is held. If the lock fails, the
    // picture stays as it was, but the four-second window further down still starts.
    if (!torch->lockForConfiguration(&error)) {
      printError(error);
    } else {
      // The new state comes from the device's present mode, not from a stored flag: a torch that
      // is off gives on = true and the "flashlighton" picture, and the next tap reverses both.
      const bool on = torch->torchMode() != AVCaptureTorchMode::On;
      icon->setImage(UIImage::imageNamed(on ? "flashlighton" : "flashlightoff"),
                     UIControlStateNormal);
      torch->setTorchMode(on ? AVCaptureTorchMode::On : AVCaptureTorchMode::Off);
      torch->unlockForConfiguration();
    }
  } else {
    // Setting this here makes the check below return, so a device without a torch gets this alert
    // and no timed prompt.
    bTap = true;
    auto alert = UIAlertController::alertControllerWithTitle(
        kName, "Flash is not available in this device", UIAlertControllerStyle::Alert);
    alert->addAction(UIAlertAction::actionWithTitle(
        "Next Test", UIAlertActionStyle::Default,
        answerInAttempt([icon](ViewController& runner) { runner.reportFlashNotAvailable(icon); })));
    ManualViewController->presentViewController(alert, true);
  }
  // Taps at 0, 1 and 3 s all switch the torch, but only the one at 0 s starts the window, so there
  // is one prompt, at 4 s.
  if (bTap) return;
  bTap = true;
  Console::print(viewWillDisappear ? "true" : "false");
  // The window runs from the first tap wherever the application is: a tap that reached it while
  // it went to the background must still end in the prompt.
  afterInAttempt(kWindow,
                 [torch, icon](ViewController& runner) { runner.promptFlashVerdict(torch, icon); });
}

void ViewController::promptFlashVerdict(const std::shared_ptr<AVCaptureDevice>& torch,
                                        const std::shared_ptr<UIButton>& icon) {
  NSErrorPtr error;
  // Forces the torch off whether the number of taps was odd or even. A failed lock is only
  // printed, and the question is still asked.
  if (torch->lockForConfiguration(&error)) {
    torch->setTorchMode(AVCaptureTorchMode::Off);
    torch->unlockForConfiguration();
  } else {
    printError(error);
  }
  icon->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kName, "Is flash light working?", kName), true);
}

void ViewController::reportFlashNotAvailable(const std::shared_ptr<UIButton>& icon) {
  // Must come first: once the attempt has ended, a second call returns here and cannot add another
  // "NA" or advance the list twice.
  if (!endAttempt()) return;
  bTap = false;
  icon->hidden = true;
  sendMessage(hostMessage(kName, "NA"));
  TestResult.push_back("M_Flash Light#NA");
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

}  // namespace dvz
