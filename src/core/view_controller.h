#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pt_manager.h"
#include "core/run_state.h"
#include "platform/capture/file_output_recording_delegate.h"
#include "platform/capture/metadata_output_delegate.h"
#include "platform/capture/photo_capture_delegate.h"
#include "platform/dispatch/clock.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/location/location_manager.h"
#include "platform/media/audio_recorder_delegate.h"
#include "platform/radios/central_manager.h"
#include "platform/radios/nfc_reader_session_delegate.h"
#include "platform/radios/peripheral_delegate.h"
#include "platform/ui/collection_view_data_source.h"
#include "platform/ui/image_picker_delegate.h"
#include "platform/ui/picker_view.h"
#include "platform/ui/table_view_data_source.h"
#include "platform/ui/view_controller.h"

namespace dvz {

// Types the runner only points to.
class AVAudioPlayer;
class AVAudioRecorder;
class AVAudioSession;
class AVCaptureConnection;
class AVCaptureDevice;
class AVCaptureDeviceInput;
class AVCaptureMovieFileOutput;
class AVCaptureOutput;
class AVCaptureSession;
class AVCaptureStillImageOutput;
class AVCaptureVideoPreviewLayer;
class AVMetadataObject;
class AVPlayer;
class AVPlayerItem;
class CMMotionManager;
class CollectionView;
class HomeLockKeyView;
class MicrophoneView;
class NSAttributedString;
class NSNotificationCenter;
struct NSNotification;
class NSTimer;
class NSURL;
class PinchZoomView;
class TouchSpotView;
class UIActivityIndicatorView;
class UIAlertAction;
class UIAlertController;
class UIApplicationDelegate;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIPinchGestureRecognizer;
class UIView;
class UIProgressView;
class UISwitch;
class UITableView;
class UITouch;
class VolumeKeyView;
class NSLayoutConstraint;
class NFCNDEFReaderSession;
struct NSNotification;

// The runner screen, and the one object that holds the state of a run: the parsed lists, the
// records, the position in the manual chain, the manual-test page and every manual test's fields.
// Each subsystem of the application has one section below for its fields and methods, defines its
// methods in its own source files, and sets its fields' first values in its own initialiser, which
// the constructor calls.
class ViewController : public UIViewController,
                       public PTManagerDelegate,
                       public UIImagePickerControllerDelegate,
                       public UICollectionViewDataSource,
                       public AVCapturePhotoCaptureDelegate,
                       public CLLocationManagerDelegate,
                       public CBCentralManagerDelegate,
                       public NFCNDEFReaderSessionDelegate,
                       public AVCaptureMetadataOutputObjectsDelegate,
                       public UIPickerViewDataSource,
                       public UIPickerViewDelegate,
                       public CBPeripheralDelegate,
                       public AVAudioRecorderDelegate,
                       public AVCaptureFileOutputRecordingDelegate,
                       public UITableViewDataSource,
                       public UITableViewDelegate {
 public:
  // The per-test Skip button (core/main_skip_button.h): carries the list name of the test it
  // skips and the test's icon.
  class MyMainSkipButton;

  // The plain initialiser and the storyboard's; both set every field below and start nothing.
  ViewController();
  struct FromArchive {};
  explicit ViewController(FromArchive);
  ~ViewController() override;

  // ======================================================================================
  // Runner core: shared by the runner and the tests (core/view_controller.cpp sets them)
  // ======================================================================================
  std::shared_ptr<UIViewController> ManualViewController;
  std::shared_ptr<UILabel> titlelabelTest;
  std::shared_ptr<UILabel> titlelabel;
  std::shared_ptr<UILabel> discriptionLabel;
  bool bTap = false;
  bool bRetap = false;
  std::int64_t counter = 0;
  std::shared_ptr<UILabel> Countlabelinfo;
  std::vector<std::string> AutoMaticTest;
  std::vector<std::string> ManualTest;
  std::vector<std::string> GradingList;
  std::vector<std::string> TestResult;
  std::shared_ptr<UIButton> tempUiButton;
  bool bCameraPermission = false;
  std::shared_ptr<UIButton> SettingButton;
  std::shared_ptr<UIButton> SkipButton;
  std::shared_ptr<PTManager> ptMan;
  std::shared_ptr<UIImageView> GPSTitleView;
  bool viewWillDisappear = false;
  std::int64_t indx = 0;
  bool TestStart = false;
  bool bSettingSkipDialog = false;
  std::string liveCallNum;
  NSNotificationCenter& BeforeNotification;  // the default centre

  // The runner screen.
  std::shared_ptr<UIProgressView> progressView;
  double progressValue = 0;
  std::shared_ptr<UIImageView> LogoImageView;
  std::shared_ptr<UILabel> Infolabel;
  std::shared_ptr<UIButton> Manualbutton;
  std::shared_ptr<UIViewController> GradingViewController;
  std::shared_ptr<UIViewController> ResultViewController;
  std::string applicationStatus = "ApplicationStarted";
  bool viewDidAppearFlag = false;  // the first appearance has been handled
  // The application's delegate, through which the runner reaches the window.
  UIApplicationDelegate* const appDelegate;

  // Host link (delegate side).
  bool peerShouldAcceptFrame(std::uint32_t type, std::uint32_t tag,
                             std::uint32_t payloadSize) override;
  void peerDataReceived(const std::vector<std::uint8_t>& payload, std::uint32_t type) override;
  void peerConnectionChanged(bool connected) override;

  // Start-up.
  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void updateProgress();
  void requestStartupPermissions(const std::string& list);
  void requestMediaPermissions();
  // The top inset that the runner's layouts start from.
  double topInset();

  // Test list and phases.
  void loadTestListAndStart(const std::string& list);
  void presentAutomaticTests();
  void presentGrading();
  // The grading screen from another presenter (the Battery Drain screen passes itself).
  static void presentGrading(const std::shared_ptr<UIViewController>& presenter);
  // The checks every appearance of the runner makes for a phase that has handed back.
  void runHandBackChecks();
  void buttonActionRetestWithSender(UIButton& sender);

  // Manual-test dispatcher.
  void buttonActionManualWithSender(UIButton& sender);
  void startManualTest(const std::string& name);
  void buttonActionBottomSkiptestWithSender(UIButton& sender);
  // The marker at the end of the list: the page closes and the lists go on to grading.
  void endManualPhase();

  // Prompts, skips and reporters.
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

  // Page widgets.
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
  // The retry alert of the Light Sensor, NFC and Proximity Sensor tests: "Do you want to retry?"
  // with "Yes" and "No", each answering only for the attempt that asked.
  std::shared_ptr<UIAlertController> makeRetryAlert(const std::string& title,
                                                    std::function<void(ViewController&)> yes,
                                                    std::function<void(ViewController&)> no);
  // Takes every image view among the page's direct subviews off the page.
  void removePageImageViews();
  // Shows the count label on the page as a white band 150 pt high across the middle of the
  // screen, in the theme's blue, centred, on as many lines as it needs.
  void showCentredCountLabel();
  // A Skip button of makeSkipButton whose touch-up-inside action is `action`, on the page and in
  // tempUiButton.
  std::shared_ptr<UIButton> addSkipButtonToPage(const std::string& selector,
                                                void (ViewController::*action)(UIButton&));

  // Return from the background.
  void AppEnterBackground();
  void AppEnterForeground();
  void AppWillResignActive();
  void AppDidBecomeActive();
  // The return's checks apply only while the manual-test page is on screen.
  bool isManualPageShown() const;
  void recheckRunningTest();
  bool liveCallAwaitsAnswer() const;
  void askLiveCallQuestion();

  // Guards against late and double endings. Each start of a manual test opens a new attempt; its
  // delayed steps, alert handlers and platform callbacks capture the number and act only while it
  // is still the current attempt.
  std::uint64_t currentAttempt() const { return attempt_; }
  bool isCurrentAttempt(std::uint64_t attempt) const { return attempt == attempt_ && !attemptEnded_; }
  // Opens a new attempt: the one whose steps may end it from now on.
  void beginAttempt();
  // Ends the current attempt; false when it had already ended (the caller then does nothing).
  bool endAttempt();
  // Runs `step` later only if the attempt that scheduled it is still current.
  void afterInAttempt(Duration delay, std::function<void(ViewController&)> step);
  // Performs `step` after `delay` as the runner's delayed selector `selector` (cancelled by that
  // name), only while the attempt that asked is current.
  void performInAttempt(const std::string& selector, Duration delay,
                        void (ViewController::*step)());
  // An alert action's handler that runs `step` only while the attempt that made it is current.
  std::function<void(const std::shared_ptr<UIAlertAction>&)> answerInAttempt(
      std::function<void(ViewController&)> step);

  // The Live Call question is asked once per return from a call.
  bool liveCallPromptShown = false;

  // ======================================================================================
  // Camera and display tests (src/diagnostics/camera_display; initCameraDisplayFields)
  // ======================================================================================
  void initCameraDisplayFields();

  // Camera tests.
  std::shared_ptr<UIView> previewView;
  std::shared_ptr<AVCaptureSession> AutofocusSession;
  std::shared_ptr<AVCaptureVideoPreviewLayer> previewlayer;
  std::shared_ptr<void> cameraoutputios10;
  std::shared_ptr<AVCaptureStillImageOutput> cameraoutput_8_10;
  std::shared_ptr<UIView> qrcodeframeview;
  bool AutofocusDetect = false;
  std::shared_ptr<UIImageView> AutofocusGIF;
  std::shared_ptr<AVCaptureSession> CameraSession;
  std::shared_ptr<AVCaptureDevice> currentCamera;
  std::shared_ptr<AVCaptureMovieFileOutput> video_output;
  std::shared_ptr<NSURL> outputURL;
  std::shared_ptr<AVCaptureDeviceInput> captureinput;
  std::shared_ptr<AVCaptureDeviceInput> input_microphone;
  std::shared_ptr<AVPlayerItem> playerItem;

  // The capture kit the camera tests share (capture_session_setup.cpp, camera_page.cpp,
  // photo_path.cpp). Positions are the platform's: 1 back, 2 front.
  void setupCameraSession(const std::string& deviceType, std::int64_t position, bool video,
                          const std::string& testName);
  void setupLegacyCameraSession(std::int64_t position, bool video, const std::string& testName);
  CGRect cameraContentFrame();
  // Presents the manual-test page with previewView in front, laid out by cameraContentFrame.
  std::shared_ptr<UIView> showCameraPreviewPage();
  std::shared_ptr<UIButton> makeCameraActionButton(bool start);
  void presentCameraDeniedAlert(const std::string& pageTitle, const std::string& alertTitle,
                                const std::string& alertMessage, const std::string& deniedMessage,
                                const std::string& deniedRecord);
  // The same for a test that needs only the camera: "Unable to access camera", "Camera permission
  // is denied." and the verdict "Denied" for `testName`.
  void presentCameraDeniedAlert(const std::string& pageTitle, const std::string& testName);
  void reportCameraDenied(const std::string& message, const std::string& record);
  void requestPhotoCapture();
  void captureOutput_didFinishProcessingPhoto_error(AVCapturePhotoOutput& output,
                                                    const std::shared_ptr<AVCapturePhoto>& photo,
                                                    const NSErrorPtr& error) override;
  void
  captureOutput_didFinishProcessingPhotoSampleBuffer_previewPhotoSampleBuffer_resolvedSettings_bracketSettings_error(
      AVCapturePhotoOutput& output, const CMSampleBufferRef& photoSampleBuffer,
      const CMSampleBufferRef& previewPhotoSampleBuffer,
      const AVCaptureResolvedPhotoSettings& resolvedSettings,
      const AVCaptureBracketedStillImageSettings* bracketSettings, const NSErrorPtr& error) override;
  using PhotoContinuation = void (ViewController::*)(const std::shared_ptr<UIImageView>& photoView);
  void showCapturedPhoto(const std::shared_ptr<UIImage>& image, PhotoContinuation continuation);
  void promptCameraVerdict(const std::shared_ptr<UIImageView>& photoView);
  void promptCameraVerdictWithoutUltrawide(const std::shared_ptr<UIImageView>& photoView);
  void showLegacyStillImage(const CMSampleBufferRef& buffer, const NSErrorPtr& error,
                            const std::shared_ptr<UIViewController>& photoPage,
                            const std::shared_ptr<UIImageView>& photoView);
  // The endings the kit gives a camera that is not there and a photo that never comes: the
  // test's "Fail", the page closed and the next token, each in a main-queue step of its own.
  void reportMissingCamera(const std::string& testName);
  void failPhotoCapture();

  // Camera Front and Camera Rear (front_rear_camera_tests.cpp).
  void startCameraFrontTest();
  void startCameraRearTest();
  void FrontcaptureButtonActionWithSender(UIButton& sender);
  void RearcaptureButtonActionWithSender(UIButton& sender);
  void skipCameraTestWithSender(UIButton& sender);
  void finishLegacyFrontCapture(const std::shared_ptr<UIViewController>& photoPage,
                                const std::shared_ptr<UIImageView>& photoView);
  void finishLegacyRearCapture(const std::shared_ptr<UIViewController>& photoPage,
                               const std::shared_ptr<UIImageView>& photoView);

  // Camera Macro and Camera Ultrawide (lens_camera_tests.cpp).
  void startCameraMacroTest();
  void startCameraUltrawideTest();
  void capture_button(UIButton& sender);
  void skipMacroCameraTestWithSender(UIButton& sender);
  void skipUltraWideCameraTestWithSender(UIButton& sender);
  void skipLensCameraTest(UIButton& sender, const std::string& record, const std::string& message);

  // Camera Front Video and Camera Rear Video (video_tests.cpp).
  void startCameraFrontVideoTest();
  void startCameraRearVideoTest();
  void skipVideoTestWithSender(UIButton& sender);
  void captureVideoWithSender(UIButton& sender);
  void captureOutput_didFinishRecordingToOutputFileAtURL_fromConnections_error(
      AVCaptureOutput& output, const NSURL& outputFileURL,
      const std::vector<std::shared_ptr<AVCaptureConnection>>& connections,
      const NSErrorPtr& error) override;
  void showVideoStatusLabel();
  // Plays `clip`, the movie this attempt recorded (none when its recording was refused).
  void playRecordedVideo(const std::shared_ptr<UIViewController>& playerPage,
                         const std::shared_ptr<AVPlayer>& player,
                         const std::shared_ptr<NSURL>& clip);
  void askVideoVerdict(const std::shared_ptr<AVPlayer>& player,
                       const std::shared_ptr<UIViewController>& playerPage,
                       const std::shared_ptr<UILabel>& titleLabel, const std::string& cameraWord,
                       const std::string& name);
  void deactivateVideoAudioSession();
  void deleteRecordedVideo();

  // Camera Autofocus (autofocus_test.cpp).
  void startCameraAutofocusTest();
  void skipAutofocusTestWithSender(UIButton& sender);
  void endAutofocusTest();
  void captureOutput_didOutputMetadataObjects_fromConnection(
      AVCaptureOutput& output, const std::vector<std::shared_ptr<AVMetadataObject>>& metadataObjects,
      AVCaptureConnection* connection) override;
  std::shared_ptr<UILabel> makeAutofocusHintLabel();
  void removeAutofocusHintLabels();
  void stopAutofocusScan();
  void showAutofocusResult();
  void finishAutofocusPass(const std::shared_ptr<UIImageView>& status);
  void askAutofocusRetry(const std::shared_ptr<UIImageView>& status);

  // Flash Light (flash_light_test.cpp): the default camera's torch, switched by the icon.
  void startFlashLightTest();
  void buttonActionFlashWithSender(UIButton& sender);
  void promptFlashVerdict(const std::shared_ptr<AVCaptureDevice>& torch,
                          const std::shared_ptr<UIButton>& icon);
  void reportFlashNotAvailable(const std::shared_ptr<UIButton>& icon);

  // Display and touch tests.
  std::shared_ptr<CollectionView> collectionView;
  std::vector<std::int64_t> Total_Cell_arr;
  std::vector<std::int64_t> Selected_Cell_Arr;
  bool touchComplete = false;
  std::shared_ptr<UIViewController> multiTouchVC;
  bool bTouch3D = false;
  std::shared_ptr<UIView> circleView;
  std::shared_ptr<UILabel> circle_label;
  std::shared_ptr<UILabel> brightnessLabel;
  std::shared_ptr<UIProgressView> brightProgressBar;
  float bLevel = 0;
  std::map<const UITouch*, std::shared_ptr<TouchSpotView>> touchViews;
  std::int64_t touchcount = 0;
  bool bMulti = false;
  std::shared_ptr<PinchZoomView> pinchView;
  std::shared_ptr<UIPinchGestureRecognizer> pinchGesture;
  std::shared_ptr<UIButton> buttonOne;
  std::shared_ptr<UIButton> buttonTwo;

  // Dead Pixel (dead_pixel_test.cpp): seven colours on a full-screen page, then the question.
  void startDeadPixelTest();
  void buttonActionDeadPixelButtonWithSender(UIButton& sender);
  // The colour page's step `step` (0: red ... 6: black), and the question after the black step.
  void showDeadPixelColour(const std::shared_ptr<UIViewController>& page, std::size_t step);
  void checkDeadPixelQuestion(const std::shared_ptr<UIViewController>& page);
  void askDeadPixelQuestion(const std::shared_ptr<UIViewController>& page);

  // LCD Backlight (lcd_backlight_test.cpp): the brightness up and down in steps of 0.25.
  void startLCDBacklightTest();
  void incBrightness();
  void decBrightness();
  void buttonActionSkipBrightnessTestWithSender(UIButton& sender);
  // The level update, queued: the bar, the label and the screen show bLevel as it is then.
  void queueBrightnessLevelUpdate(const std::string& text);
  void endLCDBacklightTest();

  // Pinch Zoom (pinch_zoom_test.cpp): spread the centre picture to 200 x 200 points in 5 s.
  void startPinchZoomTest();
  void pinchGestureActionWithSender(UIPinchGestureRecognizer& sender);
  void endPinchZoom();
  void buttonActionSKipPinchZoomWithSender(UIButton& sender);

  // Screen Damage (screen_damage_test.cpp): the operator's Yes or No, confirmed.
  void startScreenDamageTest();
  void buttonYesScreenDamageWithSender(UIButton& sender);
  void buttonNoScreenDamageWithSender(UIButton& sender);
  void skipScreenDamageWithSender(UIButton& sender);
  void colorPulse(UIView& view);
  // A box was tapped: `damaged` for the "Yes" box.
  void selectScreenDamageBox(bool damaged);
  void confirmScreenDamage(bool damaged);
  void finishScreenDamage(const std::string& message, const std::string& record);

  // Touch dispatch (camera_display/touch_dispatch.cpp): each phase of the touches that reach the
  // runner goes to the test that the page's title names.
  void touchesBegan_withEvent(const UITouchSet& touches, const UIEvent* event) override;
  void touchesMoved_withEvent(const UITouchSet& touches, const UIEvent* event) override;
  void touchesEnded_withEvent(const UITouchSet& touches, const UIEvent* event) override;
  void touchesCancelled_withEvent(const UITouchSet& touches, const UIEvent* event) override;

  // Screen Touch (camera_display/screen_touch_test.cpp).
  void startScreenTouchTest();
  void buttonActionScreenTouchWithSender(UIButton& sender);
  void count_update_ScreenTouch();
  void clearTouchedTile(const UITouchSet& touches);
  void askScreenTouchRetry(const std::shared_ptr<UIImageView>& imageView);
  void finishScreenTouchPass(const std::shared_ptr<UIImageView>& imageView);
  std::int64_t collectionView_numberOfItemsInSection(UICollectionView& collectionView,
                                                     std::int64_t section) override;
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(
      UICollectionView& collectionView, const NSIndexPath& indexPath) override;

  // Multitouch (camera_display/multitouch_test.cpp).
  void startMultitouchTest();
  void buttonActionMultitouchWithSender(UIButton& sender);
  void closeMultitouchPage();
  void askMultitouchVerdict();
  void addTouchSpots(const UITouchSet& touches);
  void moveTouchSpots(const UITouchSet& touches);
  void removeTouchSpots(const UITouchSet& touches);

  // Force Touch (camera_display/force_touch_test.cpp).
  void startForceTouchTest();
  bool has3DTouch();
  void _3DTouchTimer();
  void skipForceTouchTestWithSender(UIButton& sender);
  void trackForcePress(const UITouchSet& touches);
  void resetForceCircle(const UITouchSet& touches);
  void reportForceTouchNotAvailable();
  void askForceTouchRetry();
  void finishForceTouchPass();

  // ======================================================================================
  // Audio, button and vibration tests (src/diagnostics/audio_buttons; initAudioButtonsFields)
  // ======================================================================================
  void initAudioButtonsFields();

  float initialVolume = 0;
  std::shared_ptr<VolumeKeyView> volumeCenterView;
  std::shared_ptr<UIImageView> HeadphoneImageView;
  std::shared_ptr<AVAudioPlayer> audioplayer;
  std::shared_ptr<AVAudioPlayer> audioplayer1;
  std::shared_ptr<UIImageView> gifImageViewEarPiece;
  std::shared_ptr<UIButton> HeadphoneEarpieceButton;
  std::shared_ptr<HomeLockKeyView> homeLockCenterView;
  std::shared_ptr<UIImageView> loudSpeakerGifImageView;
  std::shared_ptr<AVAudioSession> loudspeakerAudioSession1;
  std::shared_ptr<MicrophoneView> cutomImageForMicrophone;
  std::optional<float> outputVolumeForMicrophone;
  std::shared_ptr<AVAudioRecorder> Audiorecorder;
  std::shared_ptr<AVAudioSession> Audiosession;
  std::shared_ptr<NSURL> AudioURL;
  NSNotificationCenter& DuringNotification;  // the default centre
  std::shared_ptr<UIButton> HeadsetMicButton;
  bool bUp = false;
  bool bDown = false;
  bool startVol = false;
  float currentVolume = 0;

  // The audio test kit: the system volume, the microphone recording and its test tone.
  void setSystemVolume(float volume);
  void startMicRecording();
  void playMicTestTone();
  // The attempt whose recorder last started recording (0: none): a playback plays only the
  // recording of its own attempt.
  std::uint64_t micRecordingAttempt = 0;
  // The steps the microphone and headset tests share: configure the shared session to record and
  // record into `fileName` of the documents folder; play back, with the playback category, the
  // recording that this attempt made, and nothing else.
  void recordMicrophoneTo(const std::string& fileName);
  void playThisAttemptsRecording();

  // Microphone, Microphone Rear and Microphone Secondary.
  struct MicrophoneVariant;
  void startMicrophoneTest();
  void startMicrophoneRearTest();
  void startMicrophoneSecondaryTest();
  void buttonActionPrimaryMicrophoneWithSender(UIButton& sender);
  void buttonActionCameraMicWithSender(UIButton& sender);
  void buttonActionSecondaryMicWithSender(UIButton& sender);
  void startMicrophoneVariant(const MicrophoneVariant& variant);
  void runMicrophoneVariant(const MicrophoneVariant& variant, UIButton& icon);
  void playMicRecording(const MicrophoneVariant& variant);
  void endMicrophoneTest(const MicrophoneVariant& variant);

  // Microphone Headset, and the headset-route check that Headphone Earpiece shares.
  void startMicrophoneHeadsetTest();
  // Enables `button` and asks for its tap while headphones are on the route, else asks for them;
  // a route change also sets the description's colour back.
  void checkHeadsetRoute(const std::shared_ptr<UIButton>& button, const std::string& testName,
                         bool resetColour = true);
  // Headphones went during a headset test: the session ends, `imageName` shows the failure, the
  // test records and sends "fail", and its counter (`counterSelector`) and route observer stop; the
  // next test comes 3 s later.
  void failHeadsetTest(const std::string& testName, const std::string& imageName,
                       const std::string& counterSelector);
  void route_change();
  void buttonActionHeadsetMicWithSender(UIButton& sender);
  void timecount();
  void route_fail();
  void buttonActionPlayHeadsetMicWithSender(UIButton& sender);
  void update_playing_time();
  void endMicrophoneHeadsetTest();
  // Registers `handler` for the route-change notification on `centre`. The platform posts route
  // changes as tasks of their own; the handler runs in a later main-queue task, and only while
  // the attempt that registered it is running and the runner still has a route registration.
  void observeRouteChanges(NSNotificationCenter& centre, void (ViewController::*handler)());

  // Loud Speaker, Earpiece and Vibration: a sound or the vibration on a tap, then the prompt.
  void startLoudSpeakerTest();
  void buttonActionLoudSpeakerWithSender(UIButton& sender);
  void endLoudSpeakerTest();
  void startEarpieceTest();
  void buttonActionEarpieceWithSender(UIButton& sender);
  void playEarpieceSound();
  void endEarpieceTest();
  void startVibrationTest();
  void buttonActionVibrationWithSender(UIButton& sender);
  void endVibrationTest(const std::shared_ptr<UIButton>& icon);
  // A new player of the bundle's "Audio test" sound in `audioplayer`, which then plays; a player
  // that cannot be made is printed and the one held before plays instead.
  void playAudioTestSound();
  // Gives `icon` its one touch-up-inside action, a method of the runner taking the sender.
  void setIconAction(UIButton& icon, const std::string& selector,
                     void (ViewController::*action)(UIButton&));

  // Headphone Earpiece: five seconds of the test sound through headphones.
  void startHeadphoneEarpieceTest();
  void HeadphoneEarpiece_routeChangeWithSender();
  void buttonActionHeadphoneEarpieceWithSender(UIButton& sender);
  void headphoneEarpiece_counter_playing();
  void headphone_fail();
  void endHeadphoneEarpieceTest();

  // Earphone Socket: ten seconds of plugging an earphone in and out, then the prompt.
  void startEarphoneSocketTest();
  void audioRouteChangeListener(const NSNotification& notification);
  void showEarphonePluggedIn();
  void showEarphonePluggedOut();
  void endHeadsetJack();
  void endEarphoneSocketTest();
  void buttonActionSkipEarphoneSocketWithSender(UIButton& sender);
  bool hasHeadphoneJack() const;

  // The Volume Keys test's observer of the output volume; the runner's return registers it too.
  void observeValueForKeyPath_ofObject_change_context(const std::string& keyPath,
                                                       const void* object,
                                                       const NSKeyValueChange& change,
                                                       void* context);

  // Volume Keys: five seconds to press both keys, then either a pass by itself or the prompt.
  void startVolumeKeysTest();
  void buttonActionVolumeKeys();
  void evaluateVolumeKeys();
  void showVolumeKeysPassed();
  void finishVolumeKeysPass();
  void buttonActionSkipVolumeWithSender(UIButton& sender);

  // Home and Lock Key: the screenshot that the key pair takes, then the prompt.
  void startHomeAndLockKeyTest();
  void HomeButtonDetect();
  void endHomeAndLockKeyTest();
  void buttonActionSkipHomeLockWithSender(UIButton& sender);
  bool hasHomeButton() const;

  // Mute Switch, the Action Button on the models that have one in its place: nine seconds of
  // the silent-switch detector's reports on the page, then the prompt.
  void startMuteSwitchTest();
  void endMuteswitchTest();
  void askMuteSwitchVerdict();
  void skipMuteswitchTestWithSender(UIButton& sender);
  bool hasMuteSwitch() const;
  // The detector stops reporting: no callback, off, paused; the page takes no report from then.
  void stopMuteSwitchDetector();
  // The attempt whose detector reports the page takes (0: none). A report already handed to the
  // main queue when its attempt stopped listening changes nothing.
  std::uint64_t muteSwitchReportsAttempt = 0;

  // ======================================================================================
  // Sensor, radio, biometric and battery tests (src/diagnostics/sensors_radios;
  // initSensorsRadiosFields)
  // ======================================================================================
  void initSensorsRadiosFields();

  std::shared_ptr<CBCentralManager> bluetoothManager;
  std::shared_ptr<CLLocationManager> gpsManager;
  bool startingGpsPermission = false;
  std::shared_ptr<NSTimer> timer;
  std::shared_ptr<CMMotionManager> deviceMotionManager;
  bool bluetoothDeviceFound = false;
  bool bluetoothDone = false;
  std::string authorisation;
  std::shared_ptr<UITableView> tableView();  // created on first use
  std::vector<std::string> CarrierKey;
  std::vector<std::string> CarrierValue;
  bool tocheckGPS = false;
  bool bGpsPermission = false;
  bool bBrightness = false;
  NSNotificationCenter& lightSensorNotif;  // the default centre
  std::optional<double> brightVal;
  std::shared_ptr<UIImageView> proximityGifImageView;
  std::shared_ptr<UIImageView> proximityImageCenter;
  std::string networkName;
  std::string macAddress;

  // The tests of the radios and sensors that the page shows (wifi_test.cpp,
  // carrier_signal_test.cpp, auto_rotation_test.cpp, proximity_sensor_test.cpp,
  // light_sensor_test.cpp, nfc_test.cpp).
  void startWiFiTest();
  void showWiFiLoading(const std::shared_ptr<UIButton>& icon);
  void showWiFiResult(bool joined);
  void askWiFiVerdict();
  void openWiFiSettings();
  void skipWiFiTest();
  void endWiFiAutoPass(const std::shared_ptr<UIImageView>& image);
  // The Wi-Fi query may run: the test's own, or one on the return while the test waits for the
  // operator to join a network. Any other return leaves the test alone.
  bool wifiQueryDue = false;
  std::shared_ptr<UIAlertController> wifiNotJoinedAlert;  // while it is up
  void showWiFiNotJoinedAlert();

  void startCarrierSignalTest();
  void buttonActionCarrierDoneWithSender(UIButton& sender);
  std::int64_t tableView_numberOfRowsInSection(UITableView& tableView,
                                               std::int64_t section) override;
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& tableView, const NSIndexPath& indexPath) override;
  double tableView_heightForRowAtIndexPath(UITableView& tableView,
                                           const NSIndexPath& indexPath) override;

  void startAutoRotationTest();
  void sensor_timerWithSender(NSTimer& sender);
  void endAutoRotation();
  void skipAutoRotationWithSender(UIButton& sender);
  // The sampler and both motion streams stop.
  void stopAutoRotationSensors();
  // No accelerometer or no device motion: "NA", once the start has returned.
  void endAutoRotationNotAvailable(const std::shared_ptr<UIImageView>& arrow);

  void startProximitySensorTest();
  void proximityChanged(const NSNotification& notification);
  void endProximityTest();
  void skipProximityTestWithSender(UIButton& sender);
  // Monitoring off and the observer gone.
  void stopProximityMonitoring();

  void startLightSensorTest();
  void LightSensor_timer_action();
  void Brightness_Change();
  void skipLightSensorTestWithSender(UIButton& sender);
  void endLightSensorCountdown();
  // The brightness saved at the start comes back, once.
  void restoreLightSensorBrightness();

  void startNFCTest();
  void buttonActionNFCWithSender(UIButton& sender);
  void readerSessionDidBecomeActive(NFCNDEFReaderSession& session) override;
  void readerSession_didDetectNDEFs(NFCNDEFReaderSession& session,
                                    const std::vector<NFCNDEFMessage>& messages) override;
  void readerSession_didInvalidateWithError(NFCNDEFReaderSession& session,
                                            const NSError& error) override;
  // The session of the current attempt; callbacks of any other do nothing.
  std::weak_ptr<NFCNDEFReaderSession> nfcSession;

  // Battery Drain runs on a screen of its own (battery_drain_start.cpp).
  void startBatteryDrainTest();

  // Closes the page `delay` after an ending that has already reported: `view` goes, the page is
  // dismissed and the next token starts, unless another attempt has begun since.
  void closeReportedTestAfter(Duration delay, const std::shared_ptr<UIView>& view);
  // A 100 x 100 picture on the page, centred on the runner's centre: a verdict's status.
  std::shared_ptr<UIImageView> addStatusPicture(const std::string& image);
  // A model without what the test needs: the page says so under the test's faded picture, "NA"
  // goes out at once, and the next test starts 2 s later.
  void reportNotAvailable(const std::string& name, const std::string& description,
                          const std::string& image);

  // Bluetooth (bluetooth_test.cpp): the central manager's state decides; powered on, a 3 s scan
  // passes when it discovers any peripheral.
  void startBluetoothTest();
  void setupBluetoothManager();
  void showBluetoothWaitAnimation(const std::shared_ptr<UIImageView>& icon);
  void checkBluetoothAfterWait(const std::shared_ptr<UIImageView>& icon);
  void centralManager_didDiscoverPeripheral_advertisementData_RSSI(
      CBCentralManager& central, const CBPeripheral& peripheral,
      const CBAdvertisementData& advertisementData, std::int64_t RSSI) override;
  void stopBluetoothScan(const std::shared_ptr<UIImageView>& loadingView);
  void reportBluetoothScanResult(const std::shared_ptr<UIImageView>& loadingView);
  void openBluetoothSettings(const std::string& alertMessage);
  void showBluetoothPowerAlert(const std::string& message);
  void endBluetoothTest(const std::string& description, const std::string& word,
                        const std::string& recordWord);
  // The power alert while it is up; it goes before the scan and before any ending.
  std::shared_ptr<UIAlertController> bluetoothPowerAlert;
  void dismissBluetoothPowerAlert();

  // Fingerprint Sensor or Face ID (fingerprint_test.cpp), chosen by the model.
  void checkTouchID(const std::shared_ptr<UIImageView>& loadingView);
  void checkFaceID(const std::shared_ptr<UIImageView>& loadingView);
  struct BiometricKind;
  void checkBiometrics(const BiometricKind& kind, const std::shared_ptr<UIImageView>& loadingView);
  // The verdict 5 ms after the platform's reply; the page closes 3 s later.
  void showBiometricResult(const BiometricKind& kind, bool passed, bool replyHadError);

  // Live Call (live_call_test.cpp): dials the station's number; the runner's return asks.
  void startLiveCallTest();
  void buttonActionLiveCallWithSender(UIButton& sender);
  void showNoSignalAlert();
  // An alert titled "Live Call" whose one action reports `word`.
  void showLiveCallAlert(const std::string& message, const std::string& action,
                         const std::string& word);


  // The location-authorisation callback: the start-up chain's answer and the GPS test's.
  void locationManager_didChangeAuthorizationStatus(CLLocationManager& manager,
                                                    CLAuthorizationStatus status) override;
  // Operations of the sensor and radio tests that the runner's return calls.
  void startFingerprintSensorTest();
  void buttonActionwifi();
  void centralManagerDidUpdateState(CBCentralManager& central) override;

  // The GPS test (gps_test.cpp) and its re-check on the return from the settings
  // (gps_recheck.cpp). The test waits for the operator in three places, and only there does the
  // return from the background check it again.
  enum class GPSWait { None, ServicesInstruction, PermissionAlert, Authorisation };
  GPSWait gpsWait = GPSWait::None;
  std::shared_ptr<UIAlertController> gpsPermissionAlert;  // while it is on screen
  bool gpsAwaitsReturn() const { return gpsWait != GPSWait::None; }
  void startGPSTest();
  void showGPSServicesInstruction();
  void checkGPSLocation();
  void passGPSTest(const std::shared_ptr<UIView>& loadingView);
  void failGPSTest(const std::shared_ptr<UIView>& loadingView = nullptr);
  void denyGPSTest(const std::shared_ptr<UIView>& loadingView);
  void finishGPSTest(const std::shared_ptr<UIView>& statusView);
  void showGPSPermissionAlert();
  void openGPSAppSettings();
  void recheckGPSOnForeground();
  void confirmGPSFix(const CLLocation& location, std::shared_ptr<UIView> loadingView);
  // The animated loading picture, centred on the page.
  std::shared_ptr<UIView> addGPSLoadingView();
  // What every ending does: the status picture, the message, then the record; the next test 2 s
  // later. The first ending of an attempt is its only one.
  void endGPSTest(const std::shared_ptr<UIView>& loadingView, const std::string& description,
                  const std::string& picture, const std::string& word,
                  const std::string& recordWord);
  // Leaves the operator's wait: the permission alert, if still up, goes.
  void leaveGPSWait();

  // ======================================================================================
  // The runner's own grading form (core/runner_grading_form.cpp; initGradingFormFields)
  // ======================================================================================
  void initGradingFormFields();

  std::vector<std::string> pickerData = {"A+", "A", "B", "C"};
  std::shared_ptr<UIPickerView> BackCoverPickerView;
  std::shared_ptr<UIPickerView> BodyGradePickerView;
  std::shared_ptr<UIPickerView> DisplayGradePickerView;
  std::shared_ptr<UIPickerView> OverallPickerView;
  std::shared_ptr<UILabel> ChargerLabel;
  std::shared_ptr<UISwitch> chargerSwitch;
  std::shared_ptr<UISwitch> EarphoneSwitch;
  std::shared_ptr<UISwitch> OrignalPackingSwitch;
  std::shared_ptr<UILabel> EarphoneLabel;
  std::shared_ptr<UILabel> OrignalPackingLabel;
  std::shared_ptr<UILabel> BackCoverLabel;
  std::shared_ptr<UILabel> BodyGradeLabel;
  std::shared_ptr<UILabel> DisplayGradeLabel;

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

 private:
  void initRunnerFields();
  void startNextTest();
  void sendMessage(const std::string& text);
  std::shared_ptr<ViewController> self();
  std::shared_ptr<UITableView> tableView_;
  // The start-up layout pass's pins of Infolabel, replaced at every pass.
  std::vector<std::shared_ptr<NSLayoutConstraint>> infolabelPins_;
  std::uint64_t attempt_ = 0;
  bool attemptEnded_ = true;
};

}  // namespace dvz
