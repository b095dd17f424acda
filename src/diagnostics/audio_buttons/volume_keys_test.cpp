// Volume Keys: for five seconds the operator presses volume up and volume down while the runner
// watches the output volume; half a second after the window closes the test passes by itself when
// both directions were seen, and asks the operator otherwise.
#include "core/page_titles.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kVolumeKeys = "Volume Keys";
const std::string kOutputVolume = "outputVolume";
const std::string kWindowEnd = "buttonActionVolumeKeys";
constexpr auto kWindow = seconds(5.0);
constexpr auto kEvaluationDelay = milliseconds(500);
// Both delays count from the evaluation, so the passed pictures show for half a second before the
// test finishes. The pass delay has to stay the longer one, because finishing removes the panel
// that holds the pictures. A passing run takes 5 + 0.5 + 2.5 = 8 seconds in all.
constexpr auto kPassedPicturesDelay = seconds(2);
constexpr auto kPassDelay = milliseconds(2500);

void setActive(bool active) {
  if (!AVAudioSession::sharedInstance()->setActive(active)) Console::print("error");
}

// "initialVlome03 =0.5": a float as the console prints one.
std::string volumeLine(const std::string& label, float volume) {
  // The buffer has ample room for the short labels used here, and snprintf would cut a longer one
  // instead of overrunning. %g drops trailing zeros, so 0.50 prints as 0.5.
  char text[64];
  std::snprintf(text, sizeof text, "%s%g", label.c_str(), static_cast<double>(volume));
  return text;
}

}  // namespace

void ViewController::startVolumeKeysTest() {
  // This is the baseline that the first change is compared with, so it is read before the observer
  // is added.
  initialVolume = AVAudioSession::sharedInstance()->outputVolume();
  bUp = false;
  bDown = false;
  const auto page = ManualViewController->view();
  const auto loaded = loadNibNamed(kVolumeKeyViewNib, nullptr);
  if (auto view = loaded.empty() ? nullptr : std::dynamic_pointer_cast<VolumeKeyView>(loaded[0])) {
    volumeCenterView = view;
  }
  page->addSubview(volumeCenterView);
  // The panel must already be a subview of the page: activating constraints between views without
  // a common ancestor raises an exception.
  NSLayoutConstraint::activateConstraints({
      volumeCenterView->centerXAnchor().constraintEqualToAnchor(page->centerXAnchor()),
      volumeCenterView->centerYAnchor().constraintEqualToAnchor(page->centerYAnchor()),
  });
  presentViewController(ManualViewController, true);
  addSkipButtonToPage("buttonActionSkipVolumeWithSender:",
                      &ViewController::buttonActionSkipVolumeWithSender);
  titlelabelTest->setText(kTitleVolumeKeys);
  if (auto label = volumeCenterView->volUPlabel.lock()) label->setText("Volume Up");
  if (auto label = volumeCenterView->volDownLabel.lock()) label->setText("Volume Down");
  showKeyImage(volumeCenterView->volumeUpImageView, "volumUpNotDetect");
  showKeyImage(volumeCenterView->volumeDownImageView, "volumeDownNotDetect");
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // Changes of outputVolume are reported to observers while the session is active, so it is
  // activated before the window opens.
  setActive(true);

  // Only this attempt's observation may mark the keys: a change after its end touches nothing.
  const auto session = AVAudioSession::sharedInstance();
  // Any registration left from an earlier run goes first, so that one key press is not handled
  // twice.
  session->removeObserver(this, kOutputVolume);
  std::weak_ptr<ViewController> weak = self();
  session->addObserver(std::weak_ptr<void>(weak), kOutputVolume, NSKeyValueObservingOptionNew,
                       nullptr,
                       [weak, attempt = currentAttempt()](const std::string& keyPath,
                                                          const void* object,
                                                          const NSKeyValueChange& change,
                                                          void* context) {
                         auto runner = weak.lock();
                         if (runner && runner->isCurrentAttempt(attempt)) {
                           runner->observeValueForKeyPath_ofObject_change_context(keyPath, object,
                                                                                  change, context);
                         }
                       });
  // The window's end is scheduled under a name, which lets the skip handler cancel it.
  performInAttempt(kWindowEnd, kWindow, &ViewController::buttonActionVolumeKeys);
}

// Works out the direction by comparing the session's volume with `initialVolume`, a baseline that
// moves during the test. From 0.5, a rise to 0.5625 sets `bUp` and moves the baseline there; a
// fall back to 0.5 then sets `bDown`. An equal volume marks nothing. At full volume the up key
// changes nothing, but pressing down to 0.9375 lowers the baseline, so a return to 1.0 counts as
// up.
void ViewController::observeValueForKeyPath_ofObject_change_context(const std::string& keyPath,
                                                                     const void*,
                                                                     const NSKeyValueChange&,
                                                                     void*) {
  if (keyPath != kOutputVolume) return;
  Console::print(volumeLine("initialVlome03 =", initialVolume));
  // This prints the volume from the previous change, since `currentVolume` is refreshed on the
  // next line.
  Console::print(volumeLine("currentVlome03 =", currentVolume));
  currentVolume = AVAudioSession::sharedInstance()->outputVolume();
  Console::print(volumeLine("currentVolumeav2 = ", currentVolume));
  // The first key detected takes the skip button away, and from then on the end of the window
  // decides. Calling it again is harmless.
  const auto removeSkip = [this] {
    if (!tempUiButton) return;
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  };
  if (initialVolume < currentVolume) {
    if (!bUp) {
      removeSkip();
      showKeyImage(volumeCenterView->volumeUpImageView, "volumeUpDetect");
      bUp = true;
    }
    initialVolume = currentVolume;
  } else if (currentVolume < initialVolume) {
    discriptionLabel->setText("");
    // After a rise the baseline stays at the peak, so further falls simply mark down again. When
    // down comes first the baseline has to follow the volume: after 0.5 to 0.4375, a return to 0.5
    // would otherwise equal the old baseline and not count as up.
    if (bUp) {
      showKeyImage(volumeCenterView->volumeDownImageView, "volumeDownDetect");
      bDown = true;
    } else {
      // Down came first: the test goes on, and a later rise still completes the pair.
      removeSkip();
      showKeyImage(volumeCenterView->volumeDownImageView, "volumeDownDetect");
      bDown = true;
      initialVolume = AVAudioSession::sharedInstance()->outputVolume();
      Console::print("Test Failed");
    }
  }
}

// Closes the window but leaves the observer in place until the evaluation, so a change that
// arrives within that half second can still mark a key.
void ViewController::buttonActionVolumeKeys() {
  if (tempUiButton) tempUiButton->removeFromSuperview();
  setActive(false);
  afterInAttempt(kEvaluationDelay, [](ViewController& runner) { runner.evaluateVolumeKeys(); });
}

void ViewController::evaluateVolumeKeys() {
  // The observer goes before the flags are read and reset, so a late change can't mark a key for a
  // test that is already decided.
  AVAudioSession::sharedInstance()->removeObserver(this, kOutputVolume);
  if (bUp && bDown) {
    // The flags are cleared at once, yet the pass is settled: the two steps scheduled below don't
    // read them.
    bTap = false;
    bDown = false;
    bUp = false;
    afterInAttempt(kPassedPicturesDelay,
                   [](ViewController& runner) { runner.showVolumeKeysPassed(); });
    afterInAttempt(kPassDelay, [](ViewController& runner) { runner.finishVolumeKeysPass(); });
    return;
  }
  setActive(false);
  bDown = false;
  bUp = false;
  bTap = false;
  // Without this reset, the next run's first "currentVlome03" line would print the volume left
  // over from this one.
  currentVolume = 0;
  volumeCenterView->hidden = true;
  volumeCenterView->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kVolumeKeys, "Are the Volume Keys working?", kVolumeKeys),
                        true);
}

void ViewController::showVolumeKeysPassed() {
  discriptionLabel->setText("");
  showKeyImage(volumeCenterView->volumeUpImageView, "volume-plusfill Select");
  showKeyImage(volumeCenterView->volumeDownImageView, "volume-minusfill Select");
}

void ViewController::finishVolumeKeysPass() {
  // The shared ending also leaves no retry behind for the next test.
  finishTestWithStatusImage(volumeCenterView, hostMessage(kVolumeKeys, "Pass"),
                            "M_Volume Keys#Pass", StatusImageForm::HideAndRemove);
}

void ViewController::buttonActionSkipVolumeWithSender(UIButton& sender) {
  const auto keep = sender.shared_from_this();  // the page may hold the only reference
  bRetap = false;
  sender.hidden = true;
  sender.removeFromSuperview();
  // Without this, the end of the window would still come due after the skip. Later steps need no
  // cancelling here, because buttonActionVolumeKeys removes the skip button before it schedules
  // the evaluation.
  MainQueue::main().cancelPreviousPerformRequests(this, kWindowEnd);
  AVAudioSession::sharedInstance()->removeObserver(this, kOutputVolume);
  finishTestWithStatusImage(volumeCenterView, hostMessage(kVolumeKeys, "skip"),
                            "M_Volume Keys#Skip", StatusImageForm::HideAndRemoveRecordFirst);
}

}  // namespace dvz
