// Microphone Headset: waits for a headset, records its microphone for nine seconds, plays the
// recording back on "Play" and asks the operator. A headset that goes while it records fails it.
#include "core/main_skip_button.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/audio_errors.h"
#include "diagnostics/audio_buttons/headset_output.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/localized.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_recorder.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kName = "Microphone Headset";
// Start value of the countdown. The first call of timecount takes one off at once, so the label
// runs from 00:09 down to 00:00 and recording lasts nine one-second steps.
constexpr std::int64_t kRecordingSeconds = 10;
// End value of the count up. The first call shows 00:01 at the tap, so 10 is reached nine seconds
// after it.
constexpr std::int64_t kPlayingSeconds = 10;

}  // namespace

// Registers a handler that is queued with dispatchAsync instead of running inside the
// notification. Things can change between the two, so the checks are made when the queued block
// runs: the controller still exists, the attempt is the same and a registration still stands.
void ViewController::observeRouteChanges(NSNotificationCenter& centre,
                                         void (ViewController::*handler)()) {
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  centre.addObserver(self(), AVAudioSessionRouteChangeNotification,
                     [weak, attempt, handler](const NSNotification&) {
                       dispatchAsync([weak, attempt, handler] {
                         auto runner = weak.lock();
                         if (!runner || !runner->isCurrentAttempt(attempt)) return;
                         // Queued before its registration went, it has nothing more to do.
                         if (NSNotificationCenter::defaultCenter().observerCount(
                                 runner.get(), AVAudioSessionRouteChangeNotification) == 0) {
                           return;
                         }
                         ((*runner).*handler)();
                       });
                     });
}

// Matches the button and the text to the current route. Each output overwrites what the one before
// it set, so the last in the list decides; a route without outputs leaves both as they were.
void ViewController::checkHeadsetRoute(const std::shared_ptr<UIButton>& button,
                                       const std::string& testName, bool resetColour) {
  const auto route = AVAudioSession::sharedInstance()->currentRoute();
  for (const auto& output : route->outputs()) {
    if (resetColour) discriptionLabel->textColor = UIColor::blackColor();
    if (isHeadsetOutput(output->portType())) {
      button->enabled = true;
      discriptionLabel->setAttributedText(*makeTapIconDescription(testName, false, ""));
    } else {
      button->enabled = false;
      discriptionLabel->setText("Connect earphone to the device.");
    }
  }
}

void ViewController::route_change() { checkHeadsetRoute(HeadsetMicButton, kName); }

void ViewController::startMicrophoneHeadsetTest() {
  presentViewController(ManualViewController, true);
  const auto page = ManualViewController->view();
  titlelabelTest->setText(kName);
  discriptionLabel->setText("Connect earphone to the device.");

  HeadsetMicButton->hidden = false;
  HeadsetMicButton->frame = CGRectMake(screenWidth() / 2 - 50, screenHeight() / 2 - 50, 100, 100);
  HeadsetMicButton->setImage(UIImage::imageNamed("HeadSet_Microphone"), UIControlStateNormal);
  // The same button serves every run: one target-action pair, as the platform keeps it.
  const std::string selector = "buttonActionHeadsetMicWithSender:";
  // Without this, each further run would add another handler for the same tap.
  HeadsetMicButton->removeTarget(this, selector, UIControlEventTouchUpInside);
  std::weak_ptr<ViewController> weak = self();
  HeadsetMicButton->addTarget(weak, selector, [weak](const std::shared_ptr<UIButton>& sender) {
    if (auto runner = weak.lock()) runner->buttonActionHeadsetMicWithSender(*sender);
  });
  page->addSubview(HeadsetMicButton);
  const auto skip = makeMainSkipButton(HeadsetMicButton, kName);
  page->addSubview(skip);
  // Kept so that the tap on the icon can take the skip button away.
  tempUiButton = skip;
  UIApplication::sharedApplication().idleTimerDisabled = true;

  // The notification reports changes only, so a headset plugged in before the page opened has to
  // be found here for the button to be enabled.
  checkHeadsetRoute(HeadsetMicButton, kName, false);
  // One registration for each output of the route, none when it has none.
  for (std::size_t i = 0; i < AVAudioSession::sharedInstance()->currentRoute()->outputs().size();
       ++i) {
    observeRouteChanges(BeforeNotification, &ViewController::route_change);
  }
}

void ViewController::buttonActionHeadsetMicWithSender(UIButton& sender) {
  // From here on a route change must no longer switch the icon on and off. The watch that fails
  // the test replaces this one below, once the microphone permission is known to be there.
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  // The skip button goes with the tap, so the operator can't skip a test that is already
  // recording.
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  sender.hidden = true;
  const auto page = ManualViewController->view();

  if (!isMicrophonePermissionGranted()) {
    discriptionLabel->setText("Microphone permission denied.");
    const auto image = centredImage("Headset_Microphone_Fail");
    page->addSubview(image);
    // The closure holds the picture for the three seconds it is shown, then hands it over to be
    // finished with. No counter or route watch has been started on this path, so there is nothing
    // else to stop.
    afterInAttempt(seconds(3), [image](ViewController& runner) {
      runner.bRetap = false;
      runner.finishTestWithStatusImage(image, hostMessage(kName, "Denied"), "M_" + kName + "#Denied");
    });
    return;
  }
  // Has to be set before timecount is called, which reads it, lowers it and shows it straight
  // away.
  counter = kRecordingSeconds;
  observeRouteChanges(DuringNotification, &ViewController::route_fail);
  discriptionLabel->setText("Speak near to headset microphone for 10 seconds.");

  showCentredCountLabel();

  recordMicrophoneTo("headphone_recording.m4a");
  timecount();
}

// One tick of the recording countdown. It books the next tick before it counts, so the tick that
// reaches zero has already booked one more, which the ending has to cancel.
void ViewController::timecount() {
  if (counter >= 1) {
    std::weak_ptr<ViewController> weak = self();
    MainQueue::main().performSelector(this, "timecount", seconds(1.0), [weak] {
      if (auto runner = weak.lock()) runner->timecount();
    });
  }
  --counter;
  // The fixed "00:0" leaves room for one digit, which holds because the count is lowered first: 10
  // is shown as 00:09.
  Countlabelinfo->setText("Recording: 00:0" + std::to_string(counter));
  if (counter > 0) return;

  // The recorder closes its file when it stops, so this comes before the Play button is offered.
  if (Audiorecorder) Audiorecorder->stop();
  // The route watch covers the recording only; a headset pulled out from now on does not fail the
  // test.
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  // Left pending, the extra tick would find 0, lower it to -1, write that into the label and add a
  // second Play button.
  MainQueue::main().cancelPreviousPerformRequests(this, "timecount");

  const double w = screenWidth();
  const double h = screenHeight();
  auto play = UIButton::buttonWithType(UIButtonType::Custom);
  play->frame = CGRectMake((w - 100) / 2, h * 85 / 100, 100, 40);
  play->backgroundColor = themeBlue();
  play->layer().cornerRadius = 5;
  play->layer().borderWidth = 1;
  play->layer().borderColor = themeBlue();
  play->setTitle(NSLocalizedString("Play", "Button"), UIControlStateNormal);
  play->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  std::weak_ptr<ViewController> weak = self();
  play->addTarget(weak, "buttonActionPlayHeadsetMicWithSender:",
                  [weak](const std::shared_ptr<UIButton>& sender) {
                    if (auto runner = weak.lock()) runner->buttonActionPlayHeadsetMicWithSender(*sender);
                  });
  ManualViewController->view()->addSubview(play);
  discriptionLabel->textColor = UIColor::blackColor();
  discriptionLabel->setText("Tap on Play Button to play recorded sound.");
  Countlabelinfo->setText("");
  // The same field now counts the playback upwards, from zero.
  counter = 0;
  tempUiButton = play;
}

void ViewController::buttonActionPlayHeadsetMicWithSender(UIButton& sender) {
  // Hidden first, as a second tap would start a second chain of ticks on the same counter and a
  // second playback.
  sender.hidden = true;
  discriptionLabel->setText("Playing recorded sound.");
  // Returns after its first tick, with the rest booked one second apart, so the playback starts
  // right after the label shows 00:01.
  update_playing_time();
  playThisAttemptsRecording();
}

void ViewController::update_playing_time() {
  // Still true at 9, so the call that reaches 10 has booked one more; it is cancelled below, or it
  // would write 00:011 over the final text.
  if (counter <= kPlayingSeconds - 1) {
    std::weak_ptr<ViewController> weak = self();
    MainQueue::main().performSelector(this, "update_playing_time", seconds(1.0), [weak] {
      if (auto runner = weak.lock()) runner->update_playing_time();
    });
  }
  ++counter;
  Countlabelinfo->setText("Playing: 00:0" + std::to_string(counter));
  if (counter != kPlayingSeconds) return;

  // The player stops before the session is closed, because an audio session reports an error when
  // it is deactivated with audio still running.
  if (audioplayer) audioplayer->stop();
  NSErrorPtr error;
  if (!Audiosession->setActive(false, &error)) printAudioError(error);
  // Replaces the 00:010 that the one-digit prefix has just produced for 10.
  Countlabelinfo->setText("Playing: 00:10");
  discriptionLabel->textColor = UIColor::blackColor();
  discriptionLabel->setText("Kindly Confirm the headset's mic test result.");
  MainQueue::main().cancelPreviousPerformRequests(this, "update_playing_time");
  afterInAttempt(seconds(1), [](ViewController& runner) { runner.endMicrophoneHeadsetTest(); });
}

void ViewController::endMicrophoneHeadsetTest() {
  // Label and counter are shared by the tests, so both are cleared here before the page closes and
  // the verdict is asked.
  Countlabelinfo->setText("");
  Countlabelinfo->hidden = true;
  Countlabelinfo->removeFromSuperview();
  counter = 0;
  discriptionLabel->textColor = UIColor::blackColor();
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kName, "Is headset microphone working?", kName), true);
}

// Called on a route change during the recording. The first output that isn't a headset's fails the
// test, and the return keeps a second such output from recording the failure twice. A change
// between two headset outputs passes through without effect.
void ViewController::route_fail() {
  const auto route = AVAudioSession::sharedInstance()->currentRoute();
  for (const auto& output : route->outputs()) {
    if (isHeadsetOutput(output->portType())) continue;
    // The microphone stops with the test it served.
    if (Audiorecorder) Audiorecorder->stop();
    HeadsetMicButton->hidden = true;
    HeadsetMicButton->removeFromSuperview();
    failHeadsetTest(kName, "Headset_Microphone_Fail", "timecount");
    return;
  }
}

// Ends a test whose headset has gone. The result, such as "M_Microphone Headset#Fail", is stored
// and sent at once; only the picture and the step to the next test wait three seconds.
void ViewController::failHeadsetTest(const std::string& testName, const std::string& imageName,
                                     const std::string& counterSelector) {
  NSErrorPtr error;
  if (!Audiosession->setActive(false, &error)) printAudioError(error);
  const auto image = centredImage(imageName.c_str());
  ManualViewController->view()->addSubview(image);
  Countlabelinfo->setText("");
  Countlabelinfo->hidden = true;
  Countlabelinfo->removeFromSuperview();
  discriptionLabel->textColor = UIColor::blackColor();
  discriptionLabel->setText("Test Failed \n\nHeadset disconnected during the test.");
  bRetap = false;
  TestResult.push_back("M_" + testName + "#Fail");
  sendMessage(hostMessage(testName, "fail"));
  // The counter named by the caller must stop, or timecount would go on to offer the Play button
  // on a failed test.
  MainQueue::main().cancelPreviousPerformRequests(this, counterSelector);
  // Also turns away handlers already queued, since observeRouteChanges looks for a standing
  // registration before it runs them; a second change can't add a second failure.
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  afterInAttempt(seconds(3),
                 [image](ViewController& runner) { runner.resetCounterAndFinishTest(image); });
}

}  // namespace dvz
