// Headphone Earpiece: once headphones are connected, the tap plays the test sound through them for
// five seconds and the operator says whether it was heard. Headphones that go while it plays fail
// the test.
#include "core/main_skip_button.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/audio_errors.h"
#include "diagnostics/audio_buttons/headset_output.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kName = "Headphone Earpiece";
// Names the pending tick of the count. headphone_fail hands the same key to failHeadsetTest, so it
// must match the one used for scheduling.
const std::string kCounterSelector = "headphoneEarpiece_counter_playing";
constexpr std::int64_t kPlayingSeconds = 5;

}  // namespace

void ViewController::startHeadphoneEarpieceTest() {
  presentViewController(ManualViewController, true);
  const auto page = ManualViewController->view();
  titlelabelTest->setText(kName);
  discriptionLabel->setText("Connect earphone to the device");

  // The button is a field of the runner that outlives a single test, so its visibility, frame and
  // picture are set afresh on every start.
  HeadphoneEarpieceButton->hidden = false;
  HeadphoneEarpieceButton->frame = CGRectMake(0, 0, 100, 100);
  HeadphoneEarpieceButton->setCenter(view()->center());
  HeadphoneEarpieceButton->setImage(UIImage::imageNamed("headphone_earpiece"),
                                    UIControlStateNormal);
  setIconAction(*HeadphoneEarpieceButton, "buttonActionHeadphoneEarpieceWithSender:",
                &ViewController::buttonActionHeadphoneEarpieceWithSender);
  page->addSubview(HeadphoneEarpieceButton);
  const auto skip = makeMainSkipButton(HeadphoneEarpieceButton, kName);
  page->addSubview(skip);
  tempUiButton = skip;
  UIApplication::sharedApplication().idleTimerDisabled = true;

  // Headphones connected before the test cause no route change, so the route is checked once here;
  // later changes reach the same check through the observer.
  checkHeadsetRoute(HeadphoneEarpieceButton, kName, false);
  observeRouteChanges(BeforeNotification, &ViewController::HeadphoneEarpiece_routeChangeWithSender);
}

void ViewController::HeadphoneEarpiece_routeChangeWithSender() {
  checkHeadsetRoute(HeadphoneEarpieceButton, kName);
}

void ViewController::buttonActionHeadphoneEarpieceWithSender(UIButton& sender) {
  (void)sender;
  // Drops the listener of the waiting phase. From here a route change has to go to headphone_fail,
  // registered at the end of this method, and no longer to the connection check.
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  HeadphoneEarpieceButton->removeFromSuperview();
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  counter = 0;
  showCentredCountLabel();
  discriptionLabel->setText("Listen the sound through headphone earpieces.");

  Audiosession = AVAudioSession::sharedInstance();
  NSErrorPtr error;
  // If the category is refused, the player already held, if there is one, is played instead of
  // starting the test sound here. The count runs in both cases.
  if (!Audiosession->setCategory(AVAudioSessionCategoryPlayback, &error)) {
    printAudioError(error);
    if (audioplayer) audioplayer->play();
  } else {
    playAudioTestSound();
  }
  headphoneEarpiece_counter_playing();
  observeRouteChanges(DuringNotification, &ViewController::headphone_fail);
}

// Runs once per second and reschedules itself. With counter starting at 0, the calls at 0 to 4
// seconds show "Playing: 00" to "Playing: 04"; the sixth, at 5 seconds, raises counter to 6,
// clears the label and stops the sound. The fixed leading zero suits single digits only.
void ViewController::headphoneEarpiece_counter_playing() {
  Countlabelinfo->setText("Playing: 0" + std::to_string(counter));
  ++counter;
  if (counter <= kPlayingSeconds) {
    std::weak_ptr<ViewController> weak = self();
    const std::uint64_t attempt = currentAttempt();
    MainQueue::main().performSelector(this, kCounterSelector, seconds(1.0), [weak, attempt] {
      auto runner = weak.lock();
      if (runner && runner->isCurrentAttempt(attempt)) runner->headphoneEarpiece_counter_playing();
    });
    return;
  }
  Countlabelinfo->setText("");
  // The sound stops before the session is deactivated, because deactivating a session with audio
  // still running reports an error.
  if (audioplayer) audioplayer->stop();
  NSErrorPtr error;
  if (!Audiosession->setActive(false, &error)) printAudioError(error);
  discriptionLabel->textColor = UIColor::blackColor();
  discriptionLabel->setText("");
  // Once the five seconds are over, pulling the headphones out no longer fails the test.
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  afterInAttempt(milliseconds(250), [](ViewController& runner) { runner.endHeadphoneEarpieceTest(); });
}

void ViewController::endHeadphoneEarpieceTest() {
  counter = 0;
  Countlabelinfo->hidden = true;
  Countlabelinfo->removeFromSuperview();
  discriptionLabel->textColor = UIColor::blackColor();
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kName, "Is headphone earpiece working?", kName), true);
}

// Runs on every route change during playback and looks at where the sound goes now, not at why the
// route changed. A headset output is passed over; the first other one, such as the built-in
// speaker, stops the player and fails the test. An empty output list fails nothing.
void ViewController::headphone_fail() {
  for (const auto& output : AVAudioSession::sharedInstance()->currentRoute()->outputs()) {
    if (isHeadsetOutput(output->portType())) continue;
    if (audioplayer) audioplayer->stop();
    failHeadsetTest(kName, "headphone_earpiece_fail", kCounterSelector);
    // One failure is enough, so the remaining outputs are not examined and the test cannot be
    // failed twice by one notification.
    return;
  }
}

}  // namespace dvz
