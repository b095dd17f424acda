// The Bluetooth test: a new central manager at every start; its state decides. Powered on, a 3 s
// scan passes when it discovers any peripheral; not authorised is "Denied"; no Bluetooth Low
// Energy, or a state the radio has not settled, fails; powered off, the page tells how to turn it
// on and an alert offers the settings or a Skip, and the test waits for the radio.
#include <string>

#include "core/loading_animation.h"
#include "core/page_titles.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/instruction_text.h"
#include "diagnostics/sensors_radios/wifi_settings.h"
#include "platform/device/device_info.h"
#include "platform/radios/central_manager.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// Decides the Bluetooth test from the radio's state and, when it is on, from a short scan.
// startBluetoothTest brings up the page and setupBluetoothManager creates the manager; every state
// report then goes through centralManagerDidUpdateState. Two flags steer it: bluetoothDone is true
// while the test still waits for a state, and TestStart must also be true before a state may
// decide. Delayed steps are tied to the current attempt, and both reporting endings stop unless
// endAttempt succeeds, so a late step cannot report a second result.
const std::string kBluetooth = "Bluetooth";
const std::string kScanning = "Scanning Bluetooth... \n\nDevice should be in trusted bluetooth range.";
const std::string kPowerMessage =
    "Kindly turn on bluetooth from 'Settings'.\nSelect 'Skip' to skip this test.";
const std::string kLegacyPowerMessage =
    "Kindly turn on Bluetooth of device from 'Settings'.\nSelect 'Skip' for skipping the test.";

// checkBluetoothAfterWait compares against "poweredOff", so that spelling must stay the same in
// both places. The last return catches values outside the enumeration.
std::string stateName(CBManagerState state) {
  switch (state) {
    case CBManagerState::Unknown:
      return "unknown";
    case CBManagerState::Resetting:
      return "resetting";
    case CBManagerState::Unsupported:
      return "unsupported";
    case CBManagerState::Unauthorized:
      return "unauthorized";
    case CBManagerState::PoweredOff:
      return "poweredOff";
    case CBManagerState::PoweredOn:
      return "poweredOn";
  }
  return "unknown";
}

NSAttributedString powerInstruction(double size) {
  return instructionText({{"Bluetooth is off. \n\nTap on ", false},
                          {"Settings", true},
                          {", go to ", false},
                          {"Bluetooth", true},
                          {" and ", false},
                          {"Turn on Bluetooth", true},
                          {".", false},
                          {".\nHowever, if bluetooth is ON in Settings, then tap ", false},
                          {"Allow New Connections", true}},
                         size);
}

}  // namespace

void ViewController::startBluetoothTest() {
  // A discovery of an earlier Bluetooth test must not pass this one.
  bluetoothDeviceFound = false;
  titlelabelTest->setText(kTitleBluetooth);
  discriptionLabel->setText(kScanning);
  // The page may still be up from the test before. Then there is no presentation to wait for, and
  // the manager is made at once.
  if (ManualViewController->presentingViewController().get() == this) {
    setupBluetoothManager();
    return;
  }
  std::weak_ptr<ViewController> weak = self();
  // The presentation takes time; if the attempt has ended meanwhile, its completion must not start
  // a manager for the next one.
  presentViewController(ManualViewController, true, [weak, attempt = currentAttempt()] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) runner->setupBluetoothManager();
  });
}

void ViewController::setupBluetoothManager() {
  auto icon = makeImageView(100, 100);
  icon->image = UIImage::imageNamed("Bluetooth_120");
  // Set before the manager exists: centralManagerDidUpdateState drops reports while bluetoothDone
  // is false, and with TestStart false it records the state without deciding.
  bluetoothDone = true;
  TestStart = false;
  // The null queue has CoreBluetooth call the delegate on the main queue. The option turns off the
  // system's own power alert, since the test shows one with a Skip.
  bluetoothManager = std::make_shared<CBCentralManager>(
      std::weak_ptr<CBCentralManagerDelegate>(self()), nullptr,
      CBCentralManagerOptions{{CBCentralManagerOptionShowPowerAlertKey, 0}});
  // Records the opening state. A new manager normally starts as Unknown, which would fail the test
  // at once if TestStart were already true.
  centralManagerDidUpdateState(*bluetoothManager);
  if (systemVersionAtLeast(13)) {
    icon->hidden = true;
    icon->removeFromSuperview();
    // From iOS 13 on, the manager's next report decides, with no fixed wait.
    TestStart = true;
    return;
  }
  // Before iOS 13 the radio gets 1 s plus 2 s to settle, and checkBluetoothAfterWait then looks at
  // the state it has reached.
  afterInAttempt(seconds(1), [icon](ViewController& runner) {
    runner.showBluetoothWaitAnimation(icon);
    runner.afterInAttempt(seconds(2),
                          [icon](ViewController& again) { again.checkBluetoothAfterWait(icon); });
  });
}

void ViewController::showBluetoothWaitAnimation(const std::shared_ptr<UIImageView>& icon) {
  icon->image = loadingAnimation();
}

void ViewController::checkBluetoothAfterWait(const std::shared_ptr<UIImageView>& icon) {
  icon->hidden = true;
  icon->removeFromSuperview();
  if (authorisation == "poweredOff") {
    bSettingSkipDialog = true;
    showBluetoothPowerAlert(kLegacyPowerMessage);
    return;
  }
  // The wait is over, so the state as it stands now decides; a radio that is still Unknown fails
  // here.
  bSettingSkipDialog = false;
  TestStart = true;
  centralManagerDidUpdateState(*bluetoothManager);
}

void ViewController::centralManagerDidUpdateState(CBCentralManager& central) {
  if (!bluetoothDone || &central != bluetoothManager.get()) return;
  authorisation = stateName(central.state());
  if (!TestStart) return;
  switch (central.state()) {
    case CBManagerState::Unsupported:
      return endBluetoothTest("Bluetooth Low Energy Central not supported", "fail", "Fail");
    case CBManagerState::Unauthorized:
      return endBluetoothTest("Bluetooth permission denied.", "Denied", "Denied");
    case CBManagerState::PoweredOff:
      discriptionLabel->setAttributedText(powerInstruction(discriptionLabel->font.pointSize()));
      // Shown once: a second report while it is up changes nothing.
      if (!bluetoothPowerAlert) showBluetoothPowerAlert(kPowerMessage);
      return;
    case CBManagerState::PoweredOn:
      break;
    case CBManagerState::Unknown:
    case CBManagerState::Resetting:
    default:
      return endBluetoothTest("", "fail", "Fail");
  }
  // The scan: one per start, whichever report or return gets here first.
  dismissBluetoothPowerAlert();
  discriptionLabel->setText(kScanning);
  auto loading = makeLoadingView();
  ManualViewController->view()->addSubview(loading);
  central.scanForPeripheralsWithServices(std::nullopt);
  bluetoothDone = false;
  TestStart = false;
  bSettingSkipDialog = false;
  afterInAttempt(seconds(3), [loading](ViewController& runner) { runner.stopBluetoothScan(loading); });
}

void ViewController::centralManager_didDiscoverPeripheral_advertisementData_RSSI(
    CBCentralManager& central, const CBPeripheral&, const CBAdvertisementData&, std::int64_t) {
  // Just notes the discovery. The scan still runs its full 3 s, and reportBluetoothScanResult
  // reads the flag.
  if (&central == bluetoothManager.get()) bluetoothDeviceFound = true;
}

void ViewController::stopBluetoothScan(const std::shared_ptr<UIImageView>& loadingView) {
  bluetoothManager->stopScan();
  // The short pause leaves time for a discovery already on its way to be counted before the
  // verdict.
  afterInAttempt(milliseconds(6), [loadingView](ViewController& runner) {
    runner.reportBluetoothScanResult(loadingView);
  });
}

void ViewController::reportBluetoothScanResult(const std::shared_ptr<UIImageView>& loadingView) {
  // An attempt that something else has already ended reports nothing here.
  if (!endAttempt()) return;
  const bool found = bluetoothDeviceFound;
  auto status = addStatusPicture(found ? "Bluetooth_120_Pass" : "Bluetooth_120_Fail");
  loadingView->hidden = true;
  loadingView->removeFromSuperview();
  discriptionLabel->setText("");
  sendMessage(hostMessage(kBluetooth, found ? "pass" : "fail"));
  TestResult.push_back("M_" + kBluetooth + (found ? "#Pass" : "#Fail"));
  closeReportedTestAfter(seconds(3), status);
}

// Ends the test without a scan. The host's word and the record's word are separate because their
// capitals can differ: "fail" is sent and "M_Bluetooth#Fail" stored, while a refusal uses "Denied"
// for both.
void ViewController::endBluetoothTest(const std::string& description, const std::string& word,
                                      const std::string& recordWord) {
  if (!endAttempt()) return;
  dismissBluetoothPowerAlert();
  discriptionLabel->setText(description);
  auto status = addStatusPicture("Bluetooth_120_Fail");
  sendMessage(hostMessage(kBluetooth, word));
  TestResult.push_back("M_" + kBluetooth + "#" + recordWord);
  bSettingSkipDialog = false;
  // With both flags down, a radio that changes while the result is on show cannot start a scan.
  bluetoothDone = false;
  TestStart = false;
  closeReportedTestAfter(seconds(3), status);
}

void ViewController::showBluetoothPowerAlert(const std::string& message) {
  auto alert = UIAlertController::alertControllerWithTitle("Turn on Bluetooth", message,
                                                           UIAlertControllerStyle::Alert);
  // Each action counts only while the test still waits for the radio.
  const auto whileWaiting = [this](std::function<void(ViewController&)> step) {
    return answerInAttempt([step = std::move(step)](ViewController& runner) {
      if (!runner.bluetoothDone) return;
      // A tap closes the alert, so the pointer is cleared before the step runs;
      // openBluetoothSettings can then show the alert again.
      runner.bluetoothPowerAlert.reset();
      step(runner);
    });
  };
  alert->addAction(UIAlertAction::actionWithTitle(
      "Settings", UIAlertActionStyle::Default,
      whileWaiting([message](ViewController& runner) { runner.openBluetoothSettings(message); })));
  alert->addAction(UIAlertAction::actionWithTitle(
      "Skip", UIAlertActionStyle::Destructive, whileWaiting([](ViewController& runner) {
        // Lowered before the skip is reported, so that a radio coming on meanwhile does not begin
        // a scan.
        runner.bluetoothDone = false;
        runner.TestStart = false;
        runner.reportSettingsDialogSkip(hostMessage(kBluetooth, "skip"), "M_" + kBluetooth + "#Skip");
      })));
  bluetoothPowerAlert = alert;
  ManualViewController->presentViewController(alert, true);
}

// May be called with no alert up. One that is no longer presented is just forgotten, because there
// is nothing to dismiss.
void ViewController::dismissBluetoothPowerAlert() {
  if (!bluetoothPowerAlert) return;
  if (bluetoothPowerAlert->presentingViewController()) {
    bluetoothPowerAlert->dismissViewControllerAnimated(false);
  }
  bluetoothPowerAlert.reset();
}

void ViewController::openBluetoothSettings(const std::string& alertMessage) {
  bSettingSkipDialog = false;
  // Where the phone does not open the page, the alert comes back: the operator keeps the Skip.
  std::weak_ptr<ViewController> weak = self();
  // The same message travels along, so an alert that comes back keeps its wording. It stays away
  // if the attempt has ended, the radio has settled the test, or another alert is already up.
  openSettingsPage("App-Prefs:root=Bluetooth", [weak, attempt = currentAttempt(), alertMessage] {
    auto runner = weak.lock();
    if (!runner || !runner->isCurrentAttempt(attempt) || !runner->bluetoothDone) return;
    if (!runner->bluetoothPowerAlert) runner->showBluetoothPowerAlert(alertMessage);
  });
}

}  // namespace dvz
