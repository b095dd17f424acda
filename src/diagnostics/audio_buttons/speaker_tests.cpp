// Loud Speaker and Earpiece: the test sound through the loudspeaker at full volume, or through the
// earpiece receiver, for six seconds after the tap; then the operator says whether it was heard.
#include "core/device_model.h"
#include "core/main_skip_button.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/audio_errors.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/console.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kLoudSpeaker = "Loud Speaker";
// The page and the alert title show "Loudspeaker", while the skip button and the verdict are given
// "Loud Speaker". The two spellings are not interchangeable.
const std::string kLoudSpeakerTitle = "Loudspeaker";
const std::string kEarpiece = "Earpiece";
constexpr auto kPlayingTime = seconds(6);

// The session steps of a test go on whatever one of them says; a failure is only printed.
void deactivateSharedSession() {
  NSErrorPtr error;
  if (!AVAudioSession::sharedInstance()->setActive(false, &error)) printAudioError(error);
}

}  // namespace

// Connects an icon's tap to a member function of the runner. The selector string identifies the
// registration: removing it first keeps one tap from running the action twice if the same button
// is set up again. The closure holds the runner weakly, so a button that outlives it does nothing
// when tapped.
void ViewController::setIconAction(UIButton& icon, const std::string& selector,
                                   void (ViewController::*action)(UIButton&)) {
  icon.removeTarget(this, selector, UIControlEventTouchUpInside);
  std::weak_ptr<ViewController> weak = self();
  icon.addTarget(weak, selector, [weak, action](const std::shared_ptr<UIButton>& sender) {
    if (auto runner = weak.lock()) ((*runner).*action)(*sender);
  });
}

// Loads the sound and starts it for both tests. There are three outcomes: a new player replaces
// `audioplayer`, a file that is found but can't be opened prints the error, and a missing file
// prints its own message. In the last two cases `audioplayer` is left as it was, so the final
// check works on whatever player it already held, or plays nothing if it is null.
void ViewController::playAudioTestSound() {
  NSErrorPtr error;
  const auto url = NSBundle::mainBundle().URLForResource_withExtension("Audio test", "mp3");
  if (auto player = url ? AVAudioPlayer::initWithContentsOfURL_error(*url, &error) : nullptr) {
    audioplayer = std::move(player);
  } else if (url) {
    printAudioError(error);
  } else {
    Console::print("Audio test.mp3 is missing");
  }
  if (audioplayer) audioplayer->play();
}

// ---- Loud Speaker ------------------------------------------------------------------------------

void ViewController::startLoudSpeakerTest() {
  // The volume step is not the attempt's: a Skip within its 100 ms still leaves full volume.
  std::weak_ptr<ViewController> weak = self();
  dispatchAfter(milliseconds(100), [weak] {
    if (auto runner = weak.lock()) runner->setSystemVolume(1.0f);
  });
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  const auto icon = makeIconButton("loud-speaker");
  setIconAction(*icon, "buttonActionLoudSpeakerWithSender:",
                &ViewController::buttonActionLoudSpeakerWithSender);
  // On a retry the sound starts without waiting for a tap, and no skip button is built. `bTap`
  // must already be false here, because the handler schedules the end of the test only on its
  // first run.
  if (bRetap) {
    buttonActionLoudSpeakerWithSender(*icon);
    return;
  }
  titlelabelTest->setText(kLoudSpeakerTitle);
  discriptionLabel->setAttributedText(*makeTapIconDescription(
      kLoudSpeakerTitle, true, "\n\nDevice should not be in silent mode."));
  const auto skip = makeMainSkipButton(icon, kLoudSpeaker);
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
}

void ViewController::buttonActionLoudSpeakerWithSender(UIButton& sender) {
  sender.hidden = true;
  const double w = screenWidth();
  const double h = screenHeight();
  loudSpeakerGifImageView =
      std::make_shared<UIImageView>(UIImage::gifImageWithName("speaker-sound"));
  loudSpeakerGifImageView->frame = CGRectMake((w - 180) / 2, (h - 180) / 2, 200, 180);
  ManualViewController->view()->addSubview(loudSpeakerGifImageView);
  discriptionLabel->setText("Playing audio from loudspeaker.");
  // The skip button goes away once the sound starts, so from here the test ends through the timer
  // below and the operator's answer.
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  NSErrorPtr error;
  // The category has to be set before the sound starts. The earpiece test switches the shared
  // session to play-and-record, which would send the sound to the receiver; playback uses the
  // loudspeaker unless another output is connected. A failure is printed and the sound is still
  // tried.
  if (!AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryPlayback, &error)) {
    printAudioError(error);
  }
  playAudioTestSound();
  // A repeated call restarts the sound but must not schedule a second ending, which would present
  // a second alert. The six seconds therefore count from the first call.
  if (bTap) return;
  bTap = true;
  afterInAttempt(kPlayingTime, [](ViewController& runner) { runner.endLoudSpeakerTest(); });
}

void ViewController::endLoudSpeakerTest() {
  // Not the attempt's either: answering within 100 ms still brings the volume back down.
  std::weak_ptr<ViewController> weak = self();
  dispatchAfter(milliseconds(100), [weak] {
    if (auto runner = weak.lock()) runner->setSystemVolume(0.4f);
  });
  discriptionLabel->setText("");
  // The player stops before the session is deactivated, because AVAudioSession reports an error
  // when it is deactivated while audio is still running.
  if (audioplayer) audioplayer->stop();
  deactivateSharedSession();
  if (loudSpeakerGifImageView) loudSpeakerGifImageView->removeFromSuperview();
  // The page is dismissed before the alert is presented, since a view controller can present only
  // one other controller at a time.
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kLoudSpeakerTitle, "Is loudspeaker working?", kLoudSpeaker),
                        true);
}

// ---- Earpiece ----------------------------------------------------------------------------------

void ViewController::startEarpieceTest() {
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  // Any model name without "iPhone" in it takes this branch: an "iPad" or "iPod" name shows the
  // dimmed picture for two seconds and then reports "NA" without asking the operator.
  if (modelName().find("iPhone") == std::string::npos) {
    titlelabelTest->setText(kEarpiece);
    discriptionLabel->setText("Earpiece speaker is not available.");
    const auto image = makeImageView(100, 100);
    image->image = UIImage::imageNamed("Earpiece");
    image->alpha = 0.45;
    // The closure keeps the picture alive and passes it on to the shared ending, which needs it to
    // clear the page.
    afterInAttempt(milliseconds(2000), [image](ViewController& runner) {
      runner.finishTestWithStatusImage(image, hostMessage(kEarpiece, "NA"), "M_Earpiece#NA");
    });
    return;
  }
  const auto icon = makeIconButton("Earpiece");
  setIconAction(*icon, "buttonActionEarpieceWithSender:",
                &ViewController::buttonActionEarpieceWithSender);
  // As in the loudspeaker test, a retry goes straight to playing. The handler takes the icon off
  // the page, so the local `icon` is not used again after the call.
  if (bRetap) {
    buttonActionEarpieceWithSender(*icon);
    return;
  }
  titlelabelTest->setText(kEarpiece);
  discriptionLabel->setAttributedText(*makeTapIconDescription(kEarpiece, false, ""));
  const auto skip = makeMainSkipButton(icon, kEarpiece);
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
}

// Swaps the icon for the animation and leaves the sound to playEarpieceSound. Unlike the
// loudspeaker handler it has no `bTap` guard: the icon is hidden and removed on the first tap, so
// there is nothing left to tap twice.
void ViewController::buttonActionEarpieceWithSender(UIButton& sender) {
  const auto keep = sender.shared_from_this();  // the page may hold the only reference
  sender.hidden = true;
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  sender.removeFromSuperview();
  gifImageViewEarPiece = std::make_shared<UIImageView>(UIImage::gifImageWithName("headset_speaker"));
  gifImageViewEarPiece->frame = CGRectMake(0, 0, 400, 350);
  ManualViewController->view()->addSubview(gifImageViewEarPiece);
  // The frame above gives the size, 400 by 350, and setting the centre afterwards moves the
  // picture without changing that size.
  gifImageViewEarPiece->setCenter(view()->center());
  discriptionLabel->setText("Please listen sound from earpiece speaker.");
  afterInAttempt(milliseconds(10), [](ViewController& runner) { runner.playEarpieceSound(); });
}

void ViewController::playEarpieceSound() {
  // Play-and-record without an override plays on the receiver. The first step that fails ends the
  // chain; the sound plays all the same.
  const auto session = AVAudioSession::sharedInstance();
  NSErrorPtr error;
  // The order matters: the session is taken down, given its category, cleared of any loudspeaker
  // override and then activated with the new settings. If setCategory fails, for example, the
  // override and the activation are both skipped and that one error is printed.
  if (!session->setActive(false, &error) ||
      !session->setCategory(AVAudioSessionCategoryPlayAndRecord, &error) ||
      !session->overrideOutputAudioPort(AVAudioSessionPortOverride::None, &error) ||
      !session->setActive(true, &error)) {
    printAudioError(error);
  }
  playAudioTestSound();
  // The six seconds start here, with the sound, and not at the tap about 10 ms earlier.
  afterInAttempt(kPlayingTime, [](ViewController& runner) { runner.endEarpieceTest(); });
}

// Follows the same order as the loudspeaker ending: sound, session, page, alert. The volume is not
// restored because this test does not change it.
void ViewController::endEarpieceTest() {
  if (audioplayer) audioplayer->stop();
  deactivateSharedSession();
  ManualViewController->dismissViewControllerAnimated(true);
  if (gifImageViewEarPiece) gifImageViewEarPiece->removeFromSuperview();
  presentViewController(makeVerdictAlert(kEarpiece, "Is earpiece working?", kEarpiece), true);
}

}  // namespace dvz
