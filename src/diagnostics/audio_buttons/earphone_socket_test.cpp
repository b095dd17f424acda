// Earphone Socket: for ten seconds the page shows, with a picture of the socket, whether an
// earphone was last plugged in or out; then the operator says whether the socket works.
#include <any>
#include <array>
#include <string_view>

#include "core/device_model.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/earphone_socket.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_route.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kName = "Earphone Socket";
const std::string kEndSelector = "endHeadsetJack";

bool contains(const std::string& text, std::string_view part) {
  return text.find(part) != std::string::npos;
}

// The route-change reason of a notification; none when it carries no reason it can be read as.
std::optional<unsigned long> routeChangeReason(const NSNotification& notification) {
  const auto it = notification.userInfo.find(AVAudioSessionRouteChangeReasonKey);
  if (it == notification.userInfo.end()) return std::nullopt;
  if (const auto* reason = std::any_cast<unsigned long>(&it->second)) return *reason;
  if (const auto* reason = std::any_cast<unsigned>(&it->second)) return *reason;
  return std::nullopt;
}

}  // namespace

bool modelHasHeadphoneJack(const std::string& model) {
  for (std::string_view part : {"iPhone 3", "iPhone 4", "iPhone 5", "iPhone 6"}) {
    if (contains(model, part)) return true;
  }
  // Compared exactly: the model table's "iPhone SE" is not in this list.
  static constexpr std::array<std::string_view, 21> kNames = {
      "iPhone SE (1st generation)",
      "iPad 2",
      "iPad 3",
      "iPad 4",
      "iPad 5",
      "iPad 6",
      "iPad 7",
      "iPad 8",
      "iPad 9",
      "iPad Mini",
      "iPad Mini 2",
      "iPad Mini 3",
      "iPad Mini 4",
      "iPad Mini 5",
      "iPad Air",
      "iPad Air 2",
      "iPad Air 3",
      "iPad Pro 12.9 Inch 1st Generation",
      "iPad Pro 12.9 Inch 2nd Generation",
      "iPad Pro 9.7 Inch",
      "iPad Pro 10.5 Inch"};
  for (std::string_view name : kNames) {
    if (model == name) return true;
  }
  return contains(model, "iPod Touch");
}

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
  HeadphoneImageView->image = UIImage::imageNamed(hasHeadphoneJack() ? "Group35" : "Group28");

  const std::uint64_t attempt = currentAttempt();
  MainQueue::main().performSelector(this, kEndSelector, seconds(9.0), [weak, attempt] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) runner->endHeadsetJack();
  });
}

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
    if (NSNotificationCenter::defaultCenter().observerCount(
            runner.get(), AVAudioSessionRouteChangeNotification) == 0) {
      return;
    }
    ((*runner).*step)();
  });
}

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

void ViewController::endHeadsetJack() {
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  afterInAttempt(seconds(1), [](ViewController& runner) { runner.endEarphoneSocketTest(); });
}

void ViewController::endEarphoneSocketTest() {
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  HeadphoneImageView->removeFromSuperview();
  const auto page = ManualViewController->view();
  for (const auto& subview : page->subviews()) {
    if (std::dynamic_pointer_cast<UIButton>(subview)) subview->removeFromSuperview();
  }
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeVerdictAlert(kName, "Is earphone socket working?", kName), true);
}

void ViewController::buttonActionSkipEarphoneSocketWithSender(UIButton& sender) {
  if (!endAttempt()) return;
  const auto keep = sender.shared_from_this();
  bRetap = false;
  MainQueue::main().cancelPreviousPerformRequests(this, kEndSelector);
  NSNotificationCenter::defaultCenter().removeObserver(this, AVAudioSessionRouteChangeNotification);
  HeadphoneImageView->hidden = true;
  sender.hidden = true;
  HeadphoneImageView->removeFromSuperview();
  sender.removeFromSuperview();
  sendMessage(hostMessage(kName, "Skip"));
  TestResult.push_back("M_" + kName + "#Skip");
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

}  // namespace dvz
