// The Live Call test: an iPhone dials the number of the station's list through a "tel://" URL and
// leaves for the call; the runner asks on the return whether the call could be made. Without a
// cellular radio only a Skip is offered; models that are not iPhones say "NA".
#include <string>

#include "core/device_model.h"
#include "core/main_skip_button.h"
#include "core/page_titles.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/instruction_text.h"
#include "diagnostics/sensors_radios/live_call_number.h"
#include "diagnostics/sensors_radios/radio_generation.h"
#include "platform/device/device_info.h"
#include "platform/foundation/console.h"
#include "platform/radios/telephony.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kLiveCall = "Live Call";

bool isSeparator(char c) { return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')'; }

}  // namespace

std::optional<std::string> dialableNumber(const std::string& number) {
  std::string kept;
  for (char c : number) {
    if (!isSeparator(c)) kept.push_back(c);
  }
  const std::size_t digitsFrom = !kept.empty() && kept.front() == '+' ? 1 : 0;
  if (kept.size() == digitsFrom) return std::nullopt;
  for (std::size_t i = digitsFrom; i < kept.size(); ++i) {
    if (kept[i] < '0' || kept[i] > '9') return std::nullopt;
  }
  return kept;
}

void ViewController::startLiveCallTest() {
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;
  if (modelName().find("iPhone") == std::string::npos) {
    reportNotAvailable(kLiveCall, "Live Call is not available in this device.", "Live_call");
    return;
  }
  auto icon = makeIconButton("Live_call");
  std::weak_ptr<ViewController> weak = self();
  icon->addTarget(weak, "buttonActionLiveCallWithSender:",
                  [weak](const std::shared_ptr<UIButton>& sender) {
                    if (auto runner = weak.lock()) runner->buttonActionLiveCallWithSender(*sender);
                  });
  // A retry dials again at once, without the intro.
  if (bRetap) return buttonActionLiveCallWithSender(*icon);
  titlelabelTest->setText(kTitleLiveCall);
  discriptionLabel->setAttributedText(*makeTapIconDescription(kLiveCall, false, ""));
  auto skip = makeMainSkipButton(icon, kLiveCall);
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
}

void ViewController::buttonActionLiveCallWithSender(UIButton& sender) {
  const auto keep = sender.shared_from_this();
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  sender.hidden = true;
  // The runner recognises the dial by "Tap on Call" when the application comes back.
  discriptionLabel->setAttributedText(instructionText(
      {{"Tap on ", false},
       {"Call " + liveCallNum, true},
       {"\n\nPlease don't interrupt otherwise result may be failed.", false}},
      discriptionLabel->font.pointSize()));

  const auto generation = radioGeneration(CTTelephonyNetworkInfo().currentRadioAccessTechnology(),
                                          systemVersionAtLeast(14, 1));
  if (!generation) {
    Console::print("No Network Found");
    std::weak_ptr<ViewController> weak = self();
    ManualViewController->dismissViewControllerAnimated(true, [weak, attempt = currentAttempt()] {
      auto runner = weak.lock();
      if (runner && runner->isCurrentAttempt(attempt)) runner->showNoSignalAlert();
    });
    return;
  }
  Console::print(*generation);
  // The number comes from the station: only a plain telephone number reaches the URL.
  const auto number = dialableNumber(liveCallNum);
  auto url = number ? NSURL::URLWithString("tel://" + *number) : nullptr;
  auto& application = UIApplication::sharedApplication();
  if (url && application.canOpenURL(*url)) {
    if (systemVersionAtLeast(10)) {
      application.openURL(*url, {}, nullptr);
    } else {
      application.openURL(*url);
    }
    return;
  }
  ManualViewController->dismissViewControllerAnimated(true);
  showLiveCallAlert("Unable to make call", "Failed", "Fail");
}

void ViewController::showNoSignalAlert() { showLiveCallAlert("No Signal found", "Skip", "Skip"); }

void ViewController::showLiveCallAlert(const std::string& message, const std::string& action,
                                       const std::string& word) {
  auto alert =
      UIAlertController::alertControllerWithTitle(kLiveCall, message, UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(
      action, UIAlertActionStyle::Default, answerInAttempt([word](ViewController& runner) {
        runner.reportManualResultAndContinue(hostMessage(kLiveCall, word), "M_" + kLiveCall + "#" + word);
      })));
  presentViewController(alert, true);
}

}  // namespace dvz
