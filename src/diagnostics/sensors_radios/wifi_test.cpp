// The Wi-Fi test: after a short wait the interfaces are asked for the network they are joined to.
// A named network goes to the operator to verify, a joined but unnamed one passes by itself, and
// without a network the operator joins one in the settings (the return asks again) or skips.
#include <any>
#include <string>

#include "core/loading_animation.h"
#include "core/page_titles.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/wifi_settings.h"
#include "platform/radios/wifi_network.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kWiFi = "WiFi";

// A record's value as text; anything else counts as no value.
std::string textOf(const CFDictionary& record, const std::string& key) {
  auto it = record.find(key);
  if (it == record.end()) return {};
  const auto* text = std::any_cast<std::string>(&it->second);
  return text ? *text : std::string();
}

}  // namespace

void ViewController::startWiFiTest() {
  presentViewController(ManualViewController, true);
  titlelabelTest->setText(kTitleWifi);
  discriptionLabel->setText(
      "Checking Wi-Fi status... \n\nPlease do not interrupt, result may be incorrect.");
  auto icon = UIButton::buttonWithType(UIButtonType::Custom);
  icon->setImage(UIImage::imageNamed("wifi"), UIControlStateNormal);
  const CGPoint centre = view()->center();
  icon->frame = CGRectMake(centre.x - 50, centre.y - 50, 100, 100);
  ManualViewController->view()->addSubview(icon);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  wifiQueryDue = false;
  afterInAttempt(seconds(2), [icon](ViewController& runner) { runner.showWiFiLoading(icon); });
}

void ViewController::showWiFiLoading(const std::shared_ptr<UIButton>& icon) {
  icon->hidden = true;
  auto loading = makeLoadingView();
  ManualViewController->view()->addSubview(loading);
  afterInAttempt(seconds(1), [loading](ViewController& runner) {
    loading->hidden = true;
    loading->removeFromSuperview();
    runner.wifiQueryDue = true;
    runner.buttonActionwifi();
  });
}

void ViewController::buttonActionwifi() {
  // A return to the foreground asks again only while the test waits for a network; one during
  // the test's own steps or after its verdict would give a second verdict.
  if (!wifiQueryDue) return;
  wifiQueryDue = false;
  if (wifiNotJoinedAlert) {
    // The operator came back without answering it: the new query answers instead.
    wifiNotJoinedAlert->dismissViewControllerAnimated(false);
    wifiNotJoinedAlert.reset();
  }
  bool joined = false;
  bTap = true;
  // Only this query's network may be shown as the current one.
  networkName.clear();
  macAddress.clear();
  // No interface list is an empty one.
  for (const std::string& name : CNCopySupportedInterfaces().value_or(std::vector<std::string>{})) {
    const std::optional<std::any> info = CNCopyCurrentNetworkInfo(name);
    if (const auto* record = info ? std::any_cast<CFDictionary>(&*info) : nullptr) {
      joined = true;
      // A name or address missing from the record is no name or address.
      networkName = textOf(*record, kCNNetworkInfoKeySSID);
      macAddress = textOf(*record, kCNNetworkInfoKeyBSSID);
      break;
    }
    joined = WiFiConnectivity::isConnectedToWiFi();
  }
  afterInAttempt(seconds(1), [joined](ViewController& runner) { runner.showWiFiResult(joined); });
}

void ViewController::showWiFiResult(bool joined) {
  if (joined && !networkName.empty()) return askWiFiVerdict();
  if (joined) {
    discriptionLabel->setText("");
    auto image = std::make_shared<UIImageView>(UIImage::imageNamed("wifi_pass"));
    const CGPoint centre = view()->center();
    image->frame = CGRectMake(centre.x - 50, centre.y - 50, 100, 100);
    ManualViewController->view()->addSubview(image);
    afterInAttempt(seconds(3),
                   [image](ViewController& runner) { runner.endWiFiAutoPass(image); });
    return;
  }
  discriptionLabel->setText("No Wifi Network connected");
  showWiFiNotJoinedAlert();
}

void ViewController::showWiFiNotJoinedAlert() {
  auto alert = UIAlertController::alertControllerWithTitle(
      "Wifi Network is not connected",
      "Please connect your device to a wifi network from 'Settings'.\nIf you select 'Skip', the "
      "test will be  skipped to next test.",
      UIAlertControllerStyle::Alert);
  const auto answer = [this, shown = std::weak_ptr<UIAlertController>(alert)](
                          void (ViewController::*step)()) {
    return answerInAttempt([shown, step](ViewController& runner) {
      // Only the alert that is up answers: one a return has replaced does nothing.
      if (runner.wifiNotJoinedAlert != shown.lock()) return;
      runner.wifiNotJoinedAlert.reset();
      (runner.*step)();
    });
  };
  alert->addAction(UIAlertAction::actionWithTitle("Settings", UIAlertActionStyle::Default,
                                                  answer(&ViewController::openWiFiSettings)));
  alert->addAction(UIAlertAction::actionWithTitle("Skip", UIAlertActionStyle::Destructive,
                                                  answer(&ViewController::skipWiFiTest)));
  wifiNotJoinedAlert = alert;
  // From now on the return from the settings asks again.
  wifiQueryDue = true;
  ManualViewController->presentViewController(alert, true);
}

void ViewController::askWiFiVerdict() {
  ManualViewController->dismissViewControllerAnimated(true);
  auto alert = UIAlertController::alertControllerWithTitle(
      kWiFi,
      "Verify the MAC address and network name of connected network.\nNetwork Name : " +
          networkName + "\nMac Address : " + macAddress,
      UIAlertControllerStyle::Alert);
  const auto answer = [this](const std::string& word, const std::string& recordWord) {
    return answerInAttempt([word, recordWord](ViewController& runner) {
      runner.reportManualResultAndContinue(hostMessage(kWiFi, word),
                                           "M_" + kWiFi + "#" + recordWord);
    });
  };
  alert->addAction(
      UIAlertAction::actionWithTitle("Pass", UIAlertActionStyle::Default, answer("pass", "Pass")));
  alert->addAction(
      UIAlertAction::actionWithTitle("Fail", UIAlertActionStyle::Default, answer("fail", "Fail")));
  presentViewController(alert, true);
}

void ViewController::openWiFiSettings() {
  // The page stays as it is; the return from the settings asks again. A page the phone does not
  // open must not leave the test without a way on: the alert comes back.
  std::weak_ptr<ViewController> weak = self();
  openWiFiSettingsPage([weak, attempt = currentAttempt()] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt) && runner->wifiQueryDue &&
        !runner->wifiNotJoinedAlert) {
      runner->showWiFiNotJoinedAlert();
    }
  });
}

void ViewController::skipWiFiTest() {
  if (!endAttempt()) return;
  wifiQueryDue = false;
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage(hostMessage(kWiFi, "skip"));
  TestResult.push_back("M_" + kWiFi + "#Skip");
  startNextTest();
}

void ViewController::endWiFiAutoPass(const std::shared_ptr<UIImageView>& image) {
  if (!endAttempt()) return;
  bTap = false;
  image->hidden = true;
  image->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage(hostMessage(kWiFi, "pass"));
  TestResult.push_back("M_" + kWiFi + "#Pass");
  startNextTest();
}

}  // namespace dvz
