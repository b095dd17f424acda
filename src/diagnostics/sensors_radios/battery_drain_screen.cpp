// The Battery Drain screen before its run: loading, the charging cable's alert, the checks that
// Start makes (cable, battery level, Wi-Fi), the Skip, and the notifications it observes.
#include <cstdio>

#include "core/device_model.h"
#include "core/pt_manager.h"
#include "core/run_state.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/battery_drain_vc.h"
#include "platform/capture/capture_device.h"
#include "platform/device/device_info.h"
#include "platform/device/ui_device.h"
#include "platform/foundation/console.h"
#include "platform/foundation/url.h"
#include "platform/radios/wifi_network.h"
#include "platform/scene/scene_view.h"

namespace dvz {
namespace {

const std::string kBatteryDrain = "Battery Drain";
// At or below this charge the run does not start.
constexpr float kLowestStartLevel = 0.3f;

// Full counts as plugged in because the system reports it only while power is connected. An
// unknown state does not count.
bool cablePluggedIn(UIDeviceBatteryState state) {
  return state == UIDeviceBatteryState::Charging || state == UIDeviceBatteryState::Full;
}

}  // namespace

// Answers before it returns, by calling the listener directly. The delegate is weak, so a screen
// that is gone gets no answer.
void structWifi::checkWifiStatus() const {
  const bool joined = WiFiConnectivity::isConnectedToWiFi();
  if (auto listener = delegate.lock()) listener->wifiStatusChecked(joined);
}

BatteryDrainVC::~BatteryDrainVC() {
  // A load without its screen has nothing to load for.
  if (bgWorkItem) bgWorkItem->cancel();
  // turnOffTorch clears flashDevice, so this concerns only a screen destroyed while it still holds
  // the device.
  if (flashDevice) flashDevice->unlockForConfiguration();
}

// Prepares everything the run will need but starts none of it: both work items are made here and
// dispatched only by beginBatteryDrain.
void BatteryDrainVC::viewDidLoad() {
  UIViewController::viewDidLoad();
  // Copied before any tick lowers the count, because endBatteryDrain works out its limit from the
  // full length.
  totalTime = *time;
  auto& centre = NSNotificationCenter::defaultCenter();
  std::weak_ptr<BatteryDrainVC> weak = self();
  // Wraps a member function as a notification handler. It holds the screen weakly, so a
  // notification arriving after the screen is gone does nothing.
  const auto on = [weak](void (BatteryDrainVC::*handler)()) {
    return [weak, handler](const NSNotification&) {
      if (auto screen = weak.lock()) ((*screen).*handler)();
    };
  };
  if (systemVersionAtLeast(11)) {
    centre.addObserver(self(), NSProcessInfoThermalStateDidChangeNotification,
                       on(&BatteryDrainVC::thermalStatusChanged));
  }
  UIApplication::sharedApplication().idleTimerDisabled = true;

  skipButton = makeSkipButton();
  view()->addSubview(skipButton);
  if (auto start = startButton.lock()) start->backgroundColor = themeBlue();
  if (auto bar = testTitleLabel.lock()) bar->backgroundColor = themeBlue();
  Wifi.delegate = self();

  // Read before the run sets full brightness; both ends of the run restore this value.
  primaryBrightness = UIScreen::mainScreen().brightness();
  // Must come before the level is read: without monitoring the system reports -1, and
  // endBatteryDrain fails a run whose starting level is negative.
  UIDevice::currentDevice().setBatteryMonitoringEnabled(true);
  initialBatteryLevel = UIDevice::currentDevice().batteryLevel();

  endWorkItem = std::make_shared<DispatchWorkItem>([weak] {
    if (auto screen = weak.lock()) screen->endBatteryDrain();
  });
  // The load shares the countdown with the ticks, which is how it learns that the run is nearly
  // over.
  bgWorkItem = makeProcessorLoadItem(time, loadTally);

  // These five observers are the ones that removeObservers takes off again.
  centre.addObserver(self(), UIApplicationDidBecomeActiveNotification,
                     on(&BatteryDrainVC::appBecomeActive));
  centre.addObserver(self(), UIApplicationDidEnterBackgroundNotification,
                     on(&BatteryDrainVC::appEnterBackground));
  centre.addObserver(self(), UIApplicationWillEnterForegroundNotification,
                     on(&BatteryDrainVC::appEnterForeground));
  centre.addObserver(self(), UIDeviceBatteryStateDidChangeNotification,
                     on(&BatteryDrainVC::checkUSBState));
  centre.addObserver(self(), UIDeviceBatteryLevelDidChangeNotification,
                     on(&BatteryDrainVC::batteryLevelChanged));
}

// Places the button by a share of the screen's width. In the default case a 390 wide screen gives
// x = 390 * 85 / 100 = 331.5, and the 47 wide button ends at 378.5.
std::shared_ptr<UIButton> BatteryDrainVC::makeSkipButton() {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setTitle("Skip", UIControlStateNormal);
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->backgroundColor = themeBlue();
  button->layer().cornerRadius = 10;
  button->layer().borderWidth = 1;
  button->layer().borderColor = UIColor::whiteColor();
  const double width = screenWidth();
  const double top = topSafeAreaInset();
  switch (deviceClassFor(modelName())) {
    case DeviceClass::SmallIPhone:
      button->frame = CGRectMake(width * 85 / 100, top + 14, 44, 22);
      button->titleLabel()->font = UIFont::systemFontOfSize(15);
      break;
    case DeviceClass::IPad:
      button->frame = CGRectMake(width * 90 / 100, top + 13, 47, 24);
      break;
    case DeviceClass::Other:
      button->frame = CGRectMake(width * 85 / 100, top + 13, 47, 24);
      break;
  }
  std::weak_ptr<BatteryDrainVC> weak = self();
  button->addTarget(weak, "skipAction", [weak](const std::shared_ptr<UIButton>&) {
    if (auto screen = weak.lock()) screen->skipAction();
  });
  return button;
}

// Picks the source of the inset by system version: the first window from iOS 13, the key window on
// 11 and 12, and the layout guide before that. Without a window the inset is 0.
double BatteryDrainVC::topSafeAreaInset() {
  auto& application = UIApplication::sharedApplication();
  if (systemVersionAtLeast(13)) {
    const auto& windows = application.windows();
    return windows.empty() ? 0 : windows.front()->safeAreaInsets().top;
  }
  if (systemVersionAtLeast(11)) {
    auto key = application.keyWindow();
    return key ? key->safeAreaInsets().top : 0;
  }
  return topLayoutGuide().length;
}

void BatteryDrainVC::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // The battery notification reports only changes, so a cable that was in before the screen
  // appeared has to be looked for here.
  if (cablePluggedIn(UIDevice::currentDevice().batteryState())) {
    if (auto start = startButton.lock()) start->enabled = false;
    showCableAlert();
  }
}

void BatteryDrainVC::showCableAlert() {
  // A set cableAlert means the alert is already up. Several paths can ask for it for the same
  // cable, and only the first presents it.
  if (cableAlert) return;
  cableAlert = UIAlertController::alertControllerWithTitle(
      "Unplug Cable", "Kindly unplug the charging cable from device to start test.",
      UIAlertControllerStyle::Alert);
  presentViewController(cableAlert, true);
}

// Needs cableAlert to be set. The pointer is cleared only once the dismissal has finished, so
// until then showCableAlert presents nothing and appBecomeActive starts no check.
void BatteryDrainVC::closeCableAlert() {
  std::weak_ptr<BatteryDrainVC> weak = self();
  cableAlert->dismissViewControllerAnimated(false, [weak] {
    auto screen = weak.lock();
    if (!screen) return;
    screen->cableAlert.reset();
    if (auto start = screen->startButton.lock()) start->enabled = true;
  });
}

// During a run a plugged cable ends the test; before it, the cable only blocks Start and brings up
// the alert.
void BatteryDrainVC::checkUSBState() {
  const UIDeviceBatteryState state = UIDevice::currentDevice().batteryState();
  if (bRunningBatteryDrain) {
    if (!cablePluggedIn(state)) return;
    // The observers go first, so no further battery or app notification reaches the screen while
    // the run is being taken down. interruptBatteryDrain sees from observersRemoved_ that this is
    // done.
    removeObservers();
    stopLoads();
    interruptBatteryDrain("Charging (Plugged IN)");
    return;
  }
  if (cablePluggedIn(state)) {
    if (auto start = startButton.lock()) start->enabled = false;
    showCableAlert();
  }
  // Only a definite Unplugged closes the alert; an unknown state leaves it up.
  if (state == UIDeviceBatteryState::Unplugged && cableAlert) closeCableAlert();
}

// The same two conditions as in startButtonAction, but without alerts, so the two must be changed
// together. Unplugged at 0.30 fails and at 0.31 passes; the level is not looked at when the state
// is unknown.
bool BatteryDrainVC::startChecksPass() const {
  UIDevice& device = UIDevice::currentDevice();
  const UIDeviceBatteryState state = device.batteryState();
  if (cablePluggedIn(state)) return false;
  return !(state == UIDeviceBatteryState::Unplugged && device.batteryLevel() <= kLowestStartLevel);
}

// Checks in order the cable, the charge and the Wi-Fi. The first two stop here with an alert; the
// third goes on through wifiStatusChecked to handleWifiStatus, which may begin the run.
void BatteryDrainVC::startButtonAction(UIButton&) {
  UIDevice& device = UIDevice::currentDevice();
  const UIDeviceBatteryState state = device.batteryState();
  if (cablePluggedIn(state)) {
    if (auto start = startButton.lock()) start->enabled = false;
    showCableAlert();
    return;
  }
  if (state == UIDeviceBatteryState::Unplugged && device.batteryLevel() <= kLowestStartLevel) {
    // Cleans up before the alert, whose only choice is Skip. Its action therefore just reports and
    // does not repeat the clean-up that skipAction does.
    endBeforeTheRun();
    auto alert = UIAlertController::alertControllerWithTitle(
        "Low Battery", "Battery Level is too low to run this test.", UIAlertControllerStyle::Alert);
    std::weak_ptr<BatteryDrainVC> weak = self();
    alert->addAction(UIAlertAction::actionWithTitle(
        "Skip", UIAlertActionStyle::Default, [weak](const std::shared_ptr<UIAlertAction>&) {
          if (auto screen = weak.lock()) screen->reportBatteryDrainSkip();
        }));
    presentViewController(alert, true);
    return;
  }
  // The copy carries the same weak delegate, so the answer still comes to this screen.
  structWifi check = Wifi;
  check.checkWifiStatus();
}

// Called from inside checkWifiStatus. Handing the answer to a later dispatch lets that call, and
// the button or notification handler behind it, finish first.
void BatteryDrainVC::wifiStatusChecked(bool joined) {
  std::weak_ptr<BatteryDrainVC> weak = self();
  dispatchAsync([weak, joined] {
    if (auto screen = weak.lock()) screen->handleWifiStatus(joined);
  });
}

// Decides between asking for a network, enabling Start again and beginning the run. Both Start and
// a return to the app lead here.
void BatteryDrainVC::handleWifiStatus(bool joined) {
  if (!joined) {
    auto alert = UIAlertController::alertControllerWithTitle(
        "Wi-Fi not Connected", "Kindly Connect to any Wi-Fi network to begin the test.",
        UIAlertControllerStyle::Alert);
    std::weak_ptr<BatteryDrainVC> weak = self();
    alert->addAction(UIAlertAction::actionWithTitle(
        "Open Settings", UIAlertActionStyle::Default,
        [weak](const std::shared_ptr<UIAlertAction>&) {
          if (auto screen = weak.lock()) screen->openDrainWifiSettings();
        }));
    presentViewController(alert, true);
    // Start stays disabled while the operator is in Settings. The return finds appBG set and, once
    // a network is joined, enables it again below.
    if (auto start = startButton.lock()) start->enabled = false;
    return;
  }
  std::weak_ptr<BatteryDrainVC> weak = self();
  dispatchAsync([weak] {
    auto screen = weak.lock();
    if (!screen) return;
    // After a trip to the background the first good answer only clears the flag and enables Start,
    // and the operator has to tap it. With the flag clear the run begins at once.
    if (screen->appBG) {
      screen->appBG = false;
      if (auto start = screen->startButton.lock()) start->enabled = true;
    } else {
      screen->beginBatteryDrain();
    }
  });
}

// The settings address and the form of openURL both changed with iOS 10, so each is chosen by the
// same version check.
void BatteryDrainVC::openDrainWifiSettings() {
  auto url = NSURL::URLWithString(systemVersionAtLeast(10) ? "App-prefs:WIFI" : "prefs:root=WIFI");
  if (!url) {
    Console::print("Wifi settings URL cannot be opened");
    return;
  }
  auto& application = UIApplication::sharedApplication();
  if (systemVersionAtLeast(10)) {
    application.openURL(*url, {}, {});
  } else {
    application.openURL(*url);
  }
}

void BatteryDrainVC::appBecomeActive() {
  // A run in progress needs no new check, and while the cable alert is up the cable has to be
  // dealt with first.
  if (bRunningBatteryDrain || cableAlert) return;
  // Only where Start itself would go on to the Wi-Fi check: a return must not begin a run on a
  // charging or nearly empty battery.
  if (!startChecksPass()) return;
  structWifi check = Wifi;
  check.checkWifiStatus();
}

void BatteryDrainVC::skipAction() {
  endBeforeTheRun();
  report("skip", "Skip");
  ViewController::presentGrading(self());
}

// Shared by Skip and the low battery path. It drops both work items undispatched and turns battery
// monitoring off, so the level must be read before this call, not after it.
void BatteryDrainVC::endBeforeTheRun() {
  if (skipButton) skipButton->removeFromSuperview();
  skipButton.reset();
  removeObservers();
  sceneView.reset();
  bgWorkItem.reset();
  endWorkItem.reset();
  flashDevice.reset();
  UIDevice::currentDevice().setBatteryMonitoringEnabled(false);
}

void BatteryDrainVC::reportBatteryDrainSkip() {
  report("skip", "Skip");
  ViewController::presentGrading(self());
}

// Sends the result to the host and records it with the main runner. The two spellings differ: a
// failure is sent with the word "fail" and recorded as "M_Battery Drain#Fail".
void BatteryDrainVC::report(const std::string& word, const std::string& recordWord) {
  sharedPTManager()->sendObject(hostMessage(kBatteryDrain, word), hostMessageFrameType);
  sharedViewController()->TestResult.push_back("M_" + kBatteryDrain + "#" + recordWord);
}

void BatteryDrainVC::removeObservers() {
  // Read by interruptBatteryDrain, so that the cable path, which has already come through here,
  // does not do so twice.
  observersRemoved_ = true;
  auto& centre = NSNotificationCenter::defaultCenter();
  for (const std::string* name :
       {&UIApplicationDidBecomeActiveNotification, &UIApplicationDidEnterBackgroundNotification,
        &UIApplicationWillEnterForegroundNotification, &UIDeviceBatteryStateDidChangeNotification,
        &UIDeviceBatteryLevelDidChangeNotification}) {
    centre.removeObserver(this, *name);
  }
}

// Keeps the drop on the screen current, from 0.80 to 0.78 showing "2.00%". The verdict does not
// rely on it: endBatteryDrain reads the level again.
void BatteryDrainVC::batteryLevelChanged() {
  dischargeDiff = (initialBatteryLevel.value_or(0.0f) - UIDevice::currentDevice().batteryLevel()) *
                  100.0f;
  char text[32];
  std::snprintf(text, sizeof text, "%0.2f%%", static_cast<double>(*dischargeDiff));
  if (auto label = dischargeLabel.lock()) label->setText(text);
}

// Stores and prints the state as the system's number for it; a hot device does not end the run
// here.
void BatteryDrainVC::thermalStatusChanged() {
  const int state = static_cast<int>(NSProcessInfo::processInfo().thermalState());
  thermalState = state;
  Console::print("Thermal state:- " + std::to_string(state));
}

}  // namespace dvz
