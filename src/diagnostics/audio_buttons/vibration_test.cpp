// Vibration: each tap on the icon vibrates the device; a second after the first tap the operator
// says whether it vibrated. Tablets have no vibration motor and report "NA".
#include "core/device_model.h"
#include "core/main_skip_button.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/media/system_sound.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kVibration = "Vibration";

}  // namespace

void ViewController::startVibrationTest() {
  presentViewController(ManualViewController, true);
  titlelabelTest->setText(kVibration);
  discriptionLabel->setAttributedText(
      *makeTapIconDescription(kVibration, true, "\n\nVibration should be ON."));
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  // The page is already presented and titled by now, so this branch only replaces the description.
  // It returns before an icon or skip button exists, and the result goes out after two seconds
  // without a question.
  if (modelName().find("iPad") != std::string::npos) {
    discriptionLabel->setText("Vibrator is not available in this device");
    const auto image = makeImageView(100, 100);
    image->alpha = 0.45;
    image->image = UIImage::imageNamed("vibration120");
    afterInAttempt(milliseconds(2000), [image](ViewController& runner) {
      runner.finishTestWithStatusImage(image, hostMessage(kVibration, "NA"), "M_Vibration#NA");
    });
    return;
  }
  const auto icon = makeIconButton("vibration120");
  setIconAction(*icon, "buttonActionVibrationWithSender:",
                &ViewController::buttonActionVibrationWithSender);
  // The skip button is also kept in `tempUiButton`, which is how the tap handler finds it to take
  // it away.
  const auto skip = makeMainSkipButton(icon, kVibration);
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
}

// The icon stays on the page after a tap, so the operator can feel the vibration again until
// endVibrationTest removes it.
void ViewController::buttonActionVibrationWithSender(UIButton& sender) {
  discriptionLabel->setText("");
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  AudioServicesPlayAlertSound(kSystemSoundID_Vibrate);
  // Only the first tap schedules the ending. Taps at 0, 0.4 and 0.9 seconds vibrate three times,
  // but the question comes once, at 1 second.
  if (bTap) return;
  bTap = true;
  // The closure shares ownership of the icon, so it still exists when the ending hides it a second
  // later. shared_from_this gives a pointer to a base class, hence the cast.
  const auto icon = std::static_pointer_cast<UIButton>(sender.shared_from_this());
  afterInAttempt(seconds(1), [icon](ViewController& runner) { runner.endVibrationTest(icon); });
}

// The icon goes first, so no further tap can vibrate the device while the operator is answering.
void ViewController::endVibrationTest(const std::shared_ptr<UIButton>& icon) {
  icon->hidden = true;
  icon->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kVibration, "Is the device vibrating?", kVibration), true);
}

}  // namespace dvz
