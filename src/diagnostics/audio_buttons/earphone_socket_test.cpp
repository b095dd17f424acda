// Earphone Socket: for ten seconds the page shows, with a picture of the socket, whether an
// earphone was last plugged in or out; then the operator says whether the socket works.
#include <any>

#include "core/device_model.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/device/model_parts.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_route.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kName = "Earphone Socket";
// The key of the delayed end step. The Skip handler cancels by this same string, so scheduling and
// cancelling must keep using one constant.
const std::string kEndSelector = "endHeadsetJack";

// The route-change reason of a notification; none when it carries no reason it can be read as.
std::optional<unsigned long> routeChangeReason(const NSNotification& notification) {
  const auto it = notification.userInfo.find(AVAudioSessionRouteChangeReasonKey);
  if (it == notification.userInfo.end()) return std::nullopt;
  // any_cast matches the exact stored type only, so both unsigned widths are tried. A value stored
  // as anything else yields no reason, and the listener then ignores the notification.
  if (const auto* reason = std::any_cast<unsigned long>(&it->second)) return *reason;
  if (const auto* reason = std::any_cast<unsigned>(&it->second)) return *reason;
  return std::nullopt;
}

}  // namespace

bool ViewController::hasHeadphoneJack() const { return modelHasHeadphoneJack(modelName()); }

void ViewController::startEarphoneSocketTest() {
  presentViewController(ManualViewController, true);
  const auto page = ManualViewController->view();
  titlelabelTest->setText(kName);
  discriptionLabel->setText("Please plug in/out earphone.");
  const auto skip = makeSkipButton();
  setIconAction(*skip, "buttonActionSkipEarphoneSocketWithSender:",
                &ViewController::buttonActionSkipEarphoneSocketWithSender);
  page->addSubview(skip);
  // Kept so that the plug steps and the end of the window can take the button off the page.
  tempUiButton = skip;
  UIApplication::sharedApplication().idleTimerDisabled = true;

  // The listener reads the reason where the notification is posted; its page step runs on the
  // main queue 1 ms later, and only while this attempt runs and the listener is registered.
  std::weak_ptr<ViewController> weak = self();
  NSNotificationCenter::defaultCenter().addObserver(
      self(), AVAudioSessionRouteChangeNotification, [weak](const NSNotification& notification) {
        if (auto runner = weak.lock()) runner->audioRouteChangeListener(notification);
      });

  const bool iPad = modelName().find("iPad") != std::string::npos;
  HeadphoneImageView = iPad ? makeImageView(200, 500) : makeImageView(100, 250);
  // Starts from the unplugged picture, the same choice showEarphonePluggedOut makes: Group35 with
  // a jack, Group28 without. The plugged-in pair is Group36 and Group29.
  HeadphoneImageView->image = UIImage::imageNamed(hasHeadphoneJack() ? "Group35" : "Group28");

  const std::uint64_t attempt = currentAttempt();
  // The window closes after 9 s and endHeadsetJack waits 1 s more, which makes the ten seconds.
  // The attempt number is captured now, so a timer left from an earlier attempt does nothing.
  MainQueue::main().performSelector(this, kEndSelector, seconds(9.0), [weak, attempt] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) runner->endHeadsetJack();
  });
}

// Turns the route-change reason into one of two page steps and defers it to the main queue. Other
// reasons, such as a category change, leave the page as it is.
void ViewController::audioRouteChangeListener(const NSNotification& notification) {
  const auto reason = routeChangeReason(notification);
  if (!reason) return;
  void (ViewController::*step)() = nullptr;
  if (*reason == AVAudioSessionRouteChangeReasonNewDeviceAvailable) {
    step = &ViewController::showEarphonePluggedIn;
  } else if (*reason == AVAudioSessionRouteChangeReasonOldDeviceUnavailable) {
    step = &ViewController::showEarphonePluggedOut;
  } else {
    return;
  }
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  dispatchAfter(milliseconds(1), [weak, attempt, step] {
    auto runner = weak.lock();
    if (!runner || !runner->isCurrentAttempt(attempt)) return;
    // endEarphoneSocketTest removes the observer without ending the attempt itself, so the attempt
    // check alone would let a step queued just before that change a page already dismissed.
    if (NSNotificationCenter::defaultCenter().observerCount(
            runner.get(), AVAudioSessionRouteChangeNotification) == 0) {
      return;
    }
    ((*runner).*step)();
  });
}

// The first plug event takes Skip away, and from then on the test ends through the timed window.
// Events may repeat within it: each overwrites the text and picture, so the last one is what the
// operator sees.
void ViewController::showEarphonePluggedIn() {
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  discriptionLabel->setText("Earphone is plugged in");
  HeadphoneImageView->image = UIImage::imageNamed(hasHeadphoneJack() ? "Group36" : "Group29");
}

void ViewController::showEarphonePluggedOut() {
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  discriptionLabel->setText("Earphone is plugged out");
  HeadphoneImageView->image = UIImage::imageNamed(hasHeadphoneJack() ? "Group35" : "Group28");
}

// Skip goes first, so it cannot be tapped during the last second. The listener stays registered
// for that second, and a late plug event still shows.
void ViewController::endHeadsetJack() {
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  afterInAttempt(seconds(1), [](ViewController& runner) { runner.endEarphoneSocketTest(); });
}

void ViewController::endEarphoneSocketTest() {
  // Stops the listener before the page is taken apart, so no new route change reaches a picture
  // that is gone.
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  HeadphoneImageView->removeFromSuperview();
  const auto page = ManualViewController->view();
  // The tests share ManualViewController, so leftover buttons would otherwise appear on the next
  // test's page.
  for (const auto& subview : page->subviews()) {
    if (std::dynamic_pointer_cast<UIButton>(subview)) subview->removeFromSuperview();
  }
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kName, "Is earphone socket working?", kName), true);
}

void ViewController::buttonActionSkipEarphoneSocketWithSender(UIButton& sender) {
  // Comes before any cleanup or report: when there is no attempt to end, the tap is dropped and no
  // second "Skip" is recorded. Ending the attempt also makes plug steps already queued fail their
  // check.
  if (!endAttempt()) return;
  // Holds the button until this handler returns, since removing it from the page can release a
  // reference while its own method is running.
  const auto keep = sender.shared_from_this();
  bRetap = false;
  // Without this the end step would stay scheduled after the test was skipped.
  MainQueue::main().cancelPreviousPerformRequests(this, kEndSelector);
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  HeadphoneImageView->hidden = true;
  sender.hidden = true;
  HeadphoneImageView->removeFromSuperview();
  sender.removeFromSuperview();
  sendMessage(hostMessage(kName, "Skip"));
  // Gives "M_Earphone Socket#Skip". The result is stored before startNextTest moves on.
  TestResult.push_back("M_" + kName + "#Skip");
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

}  // namespace dvz
