#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pt_manager.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "diagnostics/camera_display/touch_views.h"
#include "platform/capture/capture_device.h"
#include "platform/capture/capture_session.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/timer.h"
#include "platform/foundation/url.h"
#include "platform/location/location_manager.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_session.h"
#include "platform/motion/motion_manager.h"
#include "platform/radios/central_manager.h"
#include "platform/ui/uikit.h"

namespace dvz {

class AppDelegate;

// The runner screen, and the one object that holds the state of a run: the parsed lists, the
// records, the position in the manual chain, the manual-test page and every manual test's fields.
// Each subsystem of the application defines its methods in its own source files.
class ViewController : public UIViewController,
                       public PTManagerDelegate,
                       public CLLocationManagerDelegate,
                       public CBCentralManagerDelegate,
                       public UIPickerViewDataSource,
                       public UIPickerViewDelegate {
 public:
  // The per-test Skip button: carries the list name of the test it skips and the test's icon.
  class MyMainSkipButton : public UIButton {
   public:
    MyMainSkipButton();
    std::string name;
    std::shared_ptr<UIButton> button = std::make_shared<UIButton>();
  };

  // The plain initialiser and the storyboard's; both set every field below and start nothing.
  ViewController();
  struct FromArchive {};
  explicit ViewController(FromArchive);
  ~ViewController() override;


  // --- Shared by the runner and the tests ---
  const std::shared_ptr<UIViewController> ManualViewController = std::make_shared<UIViewController>();
  const std::shared_ptr<UILabel> titlelabelTest = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> titlelabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> discriptionLabel = std::make_shared<UILabel>();
  bool bTap = false;
  bool bRetap = false;
  std::int64_t counter = 0;
  const std::shared_ptr<UILabel> Countlabelinfo = std::make_shared<UILabel>(CGRect{0, 0, 100, 100});
  std::vector<std::string> AutoMaticTest;
  std::vector<std::string> ManualTest;
  std::vector<std::string> GradingList;
  std::vector<std::string> TestResult;
  std::shared_ptr<UIButton> tempUiButton = std::make_shared<UIButton>();
  bool bCameraPermission = false;
  std::shared_ptr<CBCentralManager> bluetoothManager;
  const std::shared_ptr<UIButton> SettingButton = UIButton::buttonWithType(UIButtonType::System);
  const std::shared_ptr<UIButton> SkipButton = UIButton::buttonWithType(UIButtonType::System);
  const std::shared_ptr<PTManager> ptMan = sharedPTManager();
  std::shared_ptr<UIImageView> GPSTitleView = std::make_shared<UIImageView>();
  bool viewWillDisappear = false;
  std::int64_t indx = 0;
  bool TestStart = false;
  bool bSettingSkipDialog = false;
  std::shared_ptr<CLLocationManager> gpsManager = std::make_shared<CLLocationManager>();
  bool startingGpsPermission = false;
  std::string liveCallNum;
  NSNotificationCenter& BeforeNotification = NSNotificationCenter::defaultCenter();
  std::shared_ptr<VolumeKeyView> volumeCenterView = std::make_shared<VolumeKeyView>();

  // --- The runner screen ---
  const std::shared_ptr<UIProgressView> progressView =
      std::make_shared<UIProgressView>(UIProgressViewStyle::Bar);
  double progressValue = 0;
  const std::shared_ptr<UIImageView> LogoImageView = std::make_shared<UIImageView>();
  const std::shared_ptr<UILabel> Infolabel = std::make_shared<UILabel>();
  const std::shared_ptr<UIButton> Manualbutton = UIButton::buttonWithType(UIButtonType::System);
  const std::shared_ptr<UIViewController> GradingViewController = std::make_shared<UIViewController>();
  const std::shared_ptr<UIViewController> ResultViewController = std::make_shared<UIViewController>();
  std::string applicationStatus = "ApplicationStarted";
  bool viewDidAppearFlag = false;  // the first appearance has been handled
  AppDelegate* const appDelegate;

  // --- Camera tests ---
  const std::shared_ptr<UIView> previewView = std::make_shared<UIView>();
  std::shared_ptr<AVCaptureSession> AutofocusSession = std::make_shared<AVCaptureSession>();
  std::shared_ptr<AVCaptureVideoPreviewLayer> previewlayer;
  std::shared_ptr<void> cameraoutputios10;
  std::shared_ptr<AVCaptureStillImageOutput> cameraoutput_8_10 =
      std::make_shared<AVCaptureStillImageOutput>();
  std::shared_ptr<UIView> qrcodeframeview;
  bool AutofocusDetect = false;
  const std::shared_ptr<UIImageView> AutofocusGIF = std::make_shared<UIImageView>();
  std::shared_ptr<AVCaptureSession> CameraSession = std::make_shared<AVCaptureSession>();
  std::shared_ptr<AVCaptureDevice> currentCamera;
  std::shared_ptr<AVCaptureMovieFileOutput> video_output = std::make_shared<AVCaptureMovieFileOutput>();
  std::shared_ptr<NSURL> outputURL;
  std::shared_ptr<AVCaptureDeviceInput> captureinput;
  std::shared_ptr<AVCaptureDeviceInput> input_microphone;
  std::shared_ptr<AVPlayerItem> playerItem;

  // --- Display and touch tests ---
  const std::shared_ptr<CollectionView> collectionView = std::make_shared<CollectionView>();
  std::vector<std::int64_t> Total_Cell_arr;
  std::vector<std::int64_t> Selected_Cell_Arr;
  bool touchComplete = false;
  const std::shared_ptr<UIViewController> multiTouchVC = std::make_shared<UIViewController>();
  bool bTouch3D = false;
  std::shared_ptr<UIView> circleView = std::make_shared<UIView>();
  std::shared_ptr<UILabel> circle_label = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> brightnessLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UIProgressView> brightProgressBar =
      std::make_shared<UIProgressView>(UIProgressViewStyle::Default);
  float bLevel = 0;
  std::map<const UITouch*, std::shared_ptr<TouchSpotView>> touchViews;
  std::int64_t touchcount = 0;
  bool bMulti = false;
  std::shared_ptr<PinchZoomView> pinchView;
  std::shared_ptr<UIPinchGestureRecognizer> pinchGesture;
  const std::shared_ptr<UIButton> buttonOne = UIButton::buttonWithType(UIButtonType::System);
  const std::shared_ptr<UIButton> buttonTwo = UIButton::buttonWithType(UIButtonType::System);

  // --- Audio, button and vibration tests ---
  float initialVolume;
  std::shared_ptr<UIImageView> HeadphoneImageView = std::make_shared<UIImageView>();
  std::shared_ptr<AVAudioPlayer> audioplayer;
  std::shared_ptr<AVAudioPlayer> audioplayer1;
  std::shared_ptr<UIImageView> gifImageViewEarPiece;
  const std::shared_ptr<UIButton> HeadphoneEarpieceButton =
      UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<HomeLockKeyView> homeLockCenterView = std::make_shared<HomeLockKeyView>();
  std::shared_ptr<UIImageView> loudSpeakerGifImageView;
  std::shared_ptr<AVAudioSession> loudspeakerAudioSession1;
  std::shared_ptr<MicrophoneView> cutomImageForMicrophone = std::make_shared<MicrophoneView>();
  std::optional<float> outputVolumeForMicrophone;
  std::shared_ptr<AVAudioRecorder> Audiorecorder;
  std::shared_ptr<AVAudioSession> Audiosession = std::make_shared<AVAudioSession>();
  std::shared_ptr<NSURL> AudioURL;
  NSNotificationCenter& DuringNotification = NSNotificationCenter::defaultCenter();
  const std::shared_ptr<UIButton> HeadsetMicButton = UIButton::buttonWithType(UIButtonType::Custom);
  bool bUp = false;
  bool bDown = false;
  bool startVol = false;
  float currentVolume = 0;

  // --- Sensor, radio, biometric and battery tests ---
  std::shared_ptr<NSTimer> timer = std::make_shared<NSTimer>();
  const std::shared_ptr<CMMotionManager> deviceMotionManager = std::make_shared<CMMotionManager>();
  bool bluetoothDeviceFound = false;
  bool bluetoothDone = false;
  std::string authorisation;
  std::shared_ptr<UITableView> tableView();  // created on first use
  std::vector<std::string> CarrierKey = {"Carrier Name:",
                                         "VoIP calls status:",
                                         "Country Code (ISO 3166-1 alpha-2):",
                                         "Devezo country code:",
                                         "Devezo Network Codes in ITU region:",
                                         "Signal type:"};
  std::vector<std::string> CarrierValue;
  bool tocheckGPS = false;
  bool bGpsPermission = false;
  bool bBrightness = false;
  NSNotificationCenter& lightSensorNotif = NSNotificationCenter::defaultCenter();
  std::optional<double> brightVal;
  std::shared_ptr<UIImageView> proximityGifImageView;
  std::shared_ptr<UIImageView> proximityImageCenter;
  std::string networkName;
  std::string macAddress;

  // --- The runner's own grading form ---
  std::vector<std::string> pickerData = {"A+", "A", "B", "C"};
  std::shared_ptr<UIPickerView> BackCoverPickerView;
  std::shared_ptr<UIPickerView> BodyGradePickerView;
  std::shared_ptr<UIPickerView> DisplayGradePickerView;
  std::shared_ptr<UIPickerView> OverallPickerView;
  std::shared_ptr<UILabel> ChargerLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UISwitch> chargerSwitch = std::make_shared<UISwitch>();
  const std::shared_ptr<UISwitch> EarphoneSwitch = std::make_shared<UISwitch>();
  const std::shared_ptr<UISwitch> OrignalPackingSwitch = std::make_shared<UISwitch>();
  const std::shared_ptr<UILabel> EarphoneLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> OrignalPackingLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> BackCoverLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> BodyGradeLabel = std::make_shared<UILabel>();
  const std::shared_ptr<UILabel> DisplayGradeLabel = std::make_shared<UILabel>();

  // ===== Host link (delegate side) =====
  bool peerShouldAcceptFrame(std::uint32_t type, std::uint32_t tag,
                             std::uint32_t payloadSize) override;
  void peerDataReceived(const std::vector<std::uint8_t>& payload, std::uint32_t type) override;
  void peerConnectionChanged(bool connected) override;

  // ===== Start-up =====
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void updateProgress();
  void requestStartupPermissions(const std::string& list);
  void requestMediaPermissions();
  void locationManager_didChangeAuthorizationStatus(CLLocationManager& manager,
                                                    CLAuthorizationStatus status) override;
  // The top inset that the runner's layouts start from.
  double topInset();

  // ===== Test list and phases =====
  void loadTestListAndStart(const std::string& list);
  void presentAutomaticTests();
  void presentGrading();
  // The grading screen from another presenter (the Battery Drain screen passes itself).
  static void presentGrading(const std::shared_ptr<UIViewController>& presenter);
  // The checks every appearance of the runner makes for a phase that has handed back.
  void runHandBackChecks();
  void buttonActionRetestWithSender(UIButton& sender);

  // ===== Manual-test dispatcher =====
  void buttonActionManualWithSender(UIButton& sender);
  void startManualTest(const std::string& name);
  void buttonActionBottomSkiptestWithSender(UIButton& sender);
  // The marker at the end of the list: the page closes and the lists go on to grading.
  void endManualPhase();

  // ===== Prompts, skips and reporters =====
  std::shared_ptr<UIAlertController> makeVerdictAlert(const std::string& title,
                                                      const std::string& message,
                                                      const std::string& name);
  void reportPromptVerdict(const std::string& name, const std::string& messageSuffix,
                           const std::string& recordSuffix);
  void retryCurrentTest();
  void restartCurrentTest();
  void buttonActionMainSkiptestWithSender(MyMainSkipButton& sender);
  void reportVerdictAndContinue(const std::string& message, const std::string& record);
  void reportManualResultAndContinue(const std::string& message, const std::string& record);
  // The form that appends the record before it sends the message.
  struct RecordFirst {};
  void reportManualResultAndContinue(RecordFirst, const std::string& record,
                                     const std::string& message);
  // How finishTestWithStatusImage takes the status image away, and which goes first.
  enum class StatusImageForm {
    Remove,                    // removed; message, then record
    HideAndRemove,             // hidden, then removed; message, then record
    HideAndRemoveRecordFirst,  // hidden, then removed; record, then message
  };
  void finishTestWithStatusImage(const std::shared_ptr<UIView>& view, const std::string& message,
                                 const std::string& record,
                                 StatusImageForm form = StatusImageForm::Remove);
  void reportSettingsDialogSkip(const std::string& message, const std::string& record);
  void resetCounterAndFinishTest(const std::shared_ptr<UIView>& view);
  void finishManualTest(const std::shared_ptr<UIView>& view);
  void finishTimedTest(std::function<void(ViewController&)> continuation);

  // ===== Page widgets =====
  std::shared_ptr<UIImageView> makeImageView(double width, double height);
  std::shared_ptr<UIButton> makeSkipButton();
  std::shared_ptr<UIButton> makeIconButton(const std::string& imageName);
  std::shared_ptr<NSAttributedString> makeTapIconDescription(const std::string& testName, bool flag,
                                                             const std::string& extra);
  std::shared_ptr<MyMainSkipButton> makeMainSkipButton(const std::shared_ptr<UIButton>& iconButton,
                                                       const std::string& name);
  void setupSettingButton();
  void setupSkipButton();
  void buttonActionOpenSettingsWithSender(UIButton& sender);
  bool isMicrophonePermissionGranted();
  std::shared_ptr<NSAttributedString> automaticTestsCompletedText();
  std::shared_ptr<UIActivityIndicatorView> makeActivityIndicator(const std::shared_ptr<UIView>& view);

  // ===== Return from the background =====
  void AppEnterBackground();
  void AppEnterForeground();
  void AppWillResignActive();
  void AppDidBecomeActive();
  // The return's checks apply only while the manual-test page is on screen.
  bool isManualPageShown() const;
  void recheckRunningTest();
  bool liveCallAwaitsAnswer() const;
  void askLiveCallQuestion();

  // ===== Operations of the sensor and radio tests that the runner calls =====
  void startFingerprintSensorTest();
  void buttonActionwifi();
  void centralManagerDidUpdateState(CBCentralManager& central) override;
  void recheckGPSOnForeground();
  void failGPSTest(const std::shared_ptr<UIView>& loadingView = nullptr);
  void observeValueForKeyPath_ofObject_change_context(const std::string& keyPath,
                                                       const void* object,
                                                       const NSKeyValueChange& change,
                                                       void* context);

  // ===== The runner's own grading form =====
  void buttonActionSubmitWithSender(UIButton& sender);
  std::int64_t numberOfComponentsInPickerView(UIPickerView& pickerView) override;
  std::int64_t pickerView_numberOfRowsInComponent(UIPickerView& pickerView,
                                                  std::int64_t component) override;
  std::string pickerView_titleForRow_forComponent(UIPickerView& pickerView, std::int64_t row,
                                                  std::int64_t component) override;
  std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(
      UIPickerView& pickerView, std::int64_t row, std::int64_t component,
      const std::shared_ptr<UIView>& view) override;
  double pickerView_rowHeightForComponent(UIPickerView& pickerView,
                                          std::int64_t component) override;

  // ===== Guards against late and double endings =====
  // Each start of a manual test opens a new attempt; its delayed steps, alert handlers and
  // platform callbacks capture the number and act only while it is still the current attempt.
  std::uint64_t currentAttempt() const { return attempt_; }
  bool isCurrentAttempt(std::uint64_t attempt) const { return attempt == attempt_ && !attemptEnded_; }
  // Opens a new attempt: the one whose steps may end it from now on.
  void beginAttempt();
  // Ends the current attempt; false when it had already ended (the caller then does nothing).
  bool endAttempt();
  // Runs `step` later only if the attempt that scheduled it is still current.
  void afterInAttempt(Duration delay, std::function<void(ViewController&)> step);

  // The Live Call question is asked once per return from a call.
  bool liveCallPromptShown = false;

 private:
  void startNextTest();
  void sendMessage(const std::string& text);
  std::shared_ptr<ViewController> self();
  std::shared_ptr<UITableView> tableView_;
  // The start-up layout pass's pins of Infolabel, replaced at every pass.
  std::vector<NSLayoutConstraintPtr> infolabelPins_;
  std::uint64_t attempt_ = 0;
  bool attemptEnded_ = true;
};

// The never-shown runner that carries the lists and records between the screens.
std::shared_ptr<ViewController> sharedViewController();

// Process-wide values of the run.
std::string& receivedTestList();
std::string& connectionStatus();
bool& skipStartupProgress();

// Resets the process-wide values above and the shared runner (test isolation).
void resetRunnerGlobalsForTesting();

}  // namespace dvz
