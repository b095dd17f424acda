#pragma once

#include <any>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/dispatch/work_item.h"
#include "platform/ui/uikit.h"

namespace dvz {

class AVCaptureDevice;
class SCNView;

inline const std::string kBatteryDrainScene = "batteryDrainStoryboard";

// Hears whether the device is joined to a Wi-Fi network.
class WifiSettingsDelegate {
 public:
  virtual ~WifiSettingsDelegate() = default;
  virtual void wifiStatusChecked(bool joined) = 0;
};

// The Wi-Fi check: asks the platform whether the device is joined to a network and hands the
// answer to its delegate; without a delegate it does nothing.
struct structWifi {
  std::weak_ptr<WifiSettingsDelegate> delegate;
  void checkWifiStatus() const;
};

// The countdown that the processor load watches from the background queue: the main queue
// writes it, the load reads it.
using BatteryDrainCountdown = std::atomic<std::int64_t>;

// What the processor load has worked out so far: its rounds and the sum of their results. The
// load writes both after every round; any thread may read them.
struct ProcessorLoadTally {
  std::atomic<std::uint64_t> rounds{0};
  std::atomic<double> total{0};
};

// The processor load: rounds of decimal arithmetic, each result added to `tally`, until the
// countdown reads 1 or `item` is cancelled, checked after every round. Runs on the background
// queue; touches nothing else.
void runProcessorLoad(const BatteryDrainCountdown& time, const DispatchWorkItem& item,
                      ProcessorLoadTally& tally);

// The work item that runs the load: it holds the countdown, the tally and itself weakly, never
// the screen, so it may outlive the screen by a round.
DispatchWorkItemPtr makeProcessorLoadItem(std::shared_ptr<const BatteryDrainCountdown> time,
                                          std::shared_ptr<ProcessorLoadTally> tally);

// The countdown as the screen shows it: 599 reads "00:09:59".
std::string batteryDrainCountdownText(std::int64_t time);

// The Battery Drain screen: the checks before the run (charging cable, battery level, Wi-Fi),
// the run under full load, its verdict from the battery's drop, and the interruptions. Its
// endings report to the shared runner's records and go on to grading from this screen.
class BatteryDrainVC : public UIViewController, public WifiSettingsDelegate {
 public:
  BatteryDrainVC() = default;
  ~BatteryDrainVC() override;

  // Outlets of the scene.
  std::weak_ptr<UILabel> testTitleLabel;
  std::weak_ptr<UIButton> startButton;
  std::weak_ptr<UILabel> timeLabel;
  std::weak_ptr<UIStackView> bottomStackView;
  std::weak_ptr<UILabel> dischargeLabel;

  std::shared_ptr<UIButton> skipButton;
  std::optional<double> primaryBrightness;
  // Shared with the processor load, which may outlive the screen by a round.
  const std::shared_ptr<BatteryDrainCountdown> time = std::make_shared<BatteryDrainCountdown>(600);
  const std::shared_ptr<ProcessorLoadTally> loadTally = std::make_shared<ProcessorLoadTally>();
  std::int64_t totalTime = 0;
  bool bRunningBatteryDrain = false;
  structWifi Wifi;
  std::shared_ptr<SCNView> sceneView;
  DispatchWorkItemPtr endWorkItem;
  DispatchWorkItemPtr bgWorkItem;
  std::shared_ptr<AVCaptureDevice> flashDevice;
  std::shared_ptr<UIAlertController> cableAlert;
  bool appBG = false;
  std::optional<float> initialBatteryLevel;
  std::optional<float> dischargeDiff;
  std::optional<std::any> thermalState;

  // The scene builds the view with its outlets.
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  virtual void thermalStatusChanged();
  virtual void appBecomeActive();
  virtual void appEnterBackground();
  virtual void appEnterForeground();
  virtual void startButtonAction(UIButton& sender);
  virtual void skipAction();
  virtual void removeObservers();

  void batteryLevelChanged();
  void checkUSBState();
  void wifiStatusChecked(bool joined) override;
  void handleWifiStatus(bool joined);
  void openDrainWifiSettings();
  void reportBatteryDrainSkip();
  double topSafeAreaInset();

  // The run.
  void beginBatteryDrain();
  void vibrateDevice();
  void turnOnTorch();
  void setupSpinningBox();
  void endBatteryDrain();
  void interruptBatteryDrain(const std::string& reason);

 private:
  std::shared_ptr<BatteryDrainVC> self() const { return sharedAs<BatteryDrainVC>(); }
  void showCableAlert();
  void closeCableAlert();
  // Skip and low battery: the test ends before its run, with nothing left to run or watch.
  void endBeforeTheRun();
  // Whether Start's own checks would let the run begin now: no cable, and enough charge.
  bool startChecksPass() const;
  // The work items, the torch and the ticks stop (an ending or the background).
  void stopLoads();
  void turnOffTorch();
  // Sends the word, appends the record to the shared runner's list.
  void report(const std::string& word, const std::string& recordWord);
  bool observersRemoved_ = false;
  // The run has reported its ending; nothing reports again.
  bool ended_ = false;
  std::shared_ptr<UIButton> makeSkipButton();
};

// The scene "batteryDrainStoryboard" of the storyboard "Main".
void registerBatteryDrainScene();

}  // namespace dvz
