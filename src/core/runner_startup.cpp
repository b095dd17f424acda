// The runner's start-up: its opening screen, the progress during which the station delivers the
// list, the fall-back to the start screen, and the permission chain that leads to the parse.
#include <string>

#include "core/opening_screen_style.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/media/audio_session.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/uikit.h"
#include "platform/capture/capture_device.h"
#include "platform/device/device_info.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/localized.h"
#include "platform/motion/sensor_recorder.h"

namespace dvz {
namespace {

// Names the pending progress step. Scheduling and cancelling must use the same key, or endProgress
// would leave a step waiting.
const std::string kUpdateProgress = "updateProgress";
// The one status in which requestMediaPermissions hands the list on.
const std::string kApplicationStarted = "ApplicationStarted";
// Any other value closes the chain: the list has been handed on once and is not parsed again.
const std::string kTestListLoaded = "TestListLoaded";



void styleTitleLabel(UILabel& label) {
  label.backgroundColor = themeBlue();
  label.font = UIFont::boldSystemFontOfSize(titleFontSize());
  label.textAlignment = NSTextAlignment::Center;
  label.textColor = UIColor::whiteColor();
}

}  // namespace

// Builds the screen and connects the host link, but does not start the progress; viewDidAppear
// does that. Most views made here are shown or hidden later by other methods.
void ViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto root = view();
  // From here on PTManager passes lists and connection changes to this runner. It holds the
  // delegate strongly, so the runner lives until the delegate is replaced or reset.
  ptMan->delegate = self();
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // UIKit sends the runner viewDidAppear again when a full-screen page closes, and
  // runHandBackChecks relies on that call. A sheet would not bring it, and could be swiped away.
  ManualViewController->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  GradingViewController->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  ResultViewController->modalPresentationStyle = UIModalPresentationStyle::FullScreen;

  LogoImageView->image = UIImage::imageNamed("quellmarlog");
  // Added before pinLogo, because a constraint can only be activated between views in the same
  // hierarchy.
  root->addSubview(LogoImageView);
  pinLogo(*root, LogoImageView);

  Infolabel->font = Infolabel->font.fontWithSize(infoFontSize());
  Infolabel->textColor = UIColor::blackColor();
  Infolabel->textAlignment = NSTextAlignment::Center;
  Infolabel->numberOfLines = 0;
  Infolabel->translatesAutoresizingMaskIntoConstraints = false;
  root->addSubview(Infolabel);
  Infolabel->setText("");

  // The system volume is only settable through the system's own slider.
  const auto volumeView = std::make_shared<MPVolumeView>();
  // The slider is found by its class name, and the first match is set to half volume. If there is
  // none, the volume stays as it is.
  for (const auto& subview : volumeView->subviews()) {
    if (subview->className() != "MPVolumeSlider") continue;
    if (auto slider = std::dynamic_pointer_cast<UISlider>(subview)) slider->setValue(0.5f, false);
    break;
  }

  // The bar sits just above the bottom button: on a screen 800 points high it is at 660 and the
  // button at 680.
  if (!skipStartupProgress()) {
    progressView->translatesAutoresizingMaskIntoConstraints = false;
    root->addSubview(progressView);
    NSLayoutConstraint::activateConstraints({
        progressView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 40),
        progressView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -40),
        progressView->topAnchor().constraintEqualToAnchor(root->topAnchor(),
                                                          screenHeight() * 82.5 / 100),
        progressView->heightAnchor().constraintEqualToConstant(3),
    });
    progressView->layer().cornerRadius = 1.5;
    progressView->clipsToBounds = true;
    progressView->setProgress(0.1f, true);
    progressView->trackTintColor = UIColor::lightGrayColor();
    progressView->progressTintColor = themeBlue();
  }

  styleBottomButton(*Manualbutton, 120, "Manual Tests");
  // The runner owns the button and the button owns its action, so a strong capture would keep both
  // alive for good.
  std::weak_ptr<ViewController> weak = self();
  Manualbutton->addTarget(weak, "buttonActionManualWithSender:",
                          [weak](const std::shared_ptr<UIButton>& sender) {
                            if (auto runner = weak.lock()) runner->buttonActionManualWithSender(*sender);
                          });
  root->addSubview(Manualbutton);
  Manualbutton->hidden = true;

  styleTitleLabel(*titlelabel);
  titlelabel->setText("QuellMar Devezo Devizevivod");
  root->addSubview(titlelabel);
  // Styled now, shown by the manual-test page: on the runner's own screen it would cover the title.
  styleTitleLabel(*titlelabelTest);

  Infolabel->setText("Starting QuellMar Devezo Devizevivod");
  Infolabel->hidden = false;

  auto& center = NSNotificationCenter::defaultCenter();
  // Ties a notification to a member function. The closure holds the runner weakly, so a
  // notification that comes after its end is ignored.
  const auto observe = [&](const std::string& name, void (ViewController::*handler)()) {
    center.addObserver(self(), name, [weak, handler](const NSNotification&) {
      if (auto runner = weak.lock()) ((*runner).*handler)();
    });
  };
  observe(UIApplicationDidEnterBackgroundNotification, &ViewController::AppEnterBackground);
  observe(UIApplicationWillEnterForegroundNotification, &ViewController::AppEnterForeground);
  observe(UIApplicationWillResignActiveNotification, &ViewController::AppWillResignActive);
  observe(UIApplicationDidBecomeActiveNotification, &ViewController::AppDidBecomeActive);
}

// Safe-area insets exist from iOS 11 on; earlier systems give the same distance through the top
// layout guide.
double ViewController::topInset() {
  if (systemVersionAtLeast(11)) return view()->safeAreaInsets().top;
  return topLayoutGuide().length;
}

// Runs again after each layout change, since the top inset is not final in viewDidLoad. With an
// inset of 47 the title covers 47 to 97 and the info text starts at 112, leaving a gap of 15.
void ViewController::viewDidLayoutSubviews() {
  UIViewController::viewDidLayoutSubviews();
  const double top = topInset();
  const CGRect titleFrame = CGRectMake(0, top, UIScreen::mainScreen().bounds().width(), 50);
  titlelabel->frame = titleFrame;
  titlelabelTest->frame = titleFrame;
  // Every pass pins the label anew; the pins of the previous pass go first.
  auto root = view();
  NSLayoutConstraint::deactivateConstraints(infolabelPins_);
  infolabelPins_ = {
      Infolabel->topAnchor().constraintEqualToAnchor(root->topAnchor(), top + 65),
      Infolabel->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 5),
      Infolabel->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor(), -5),
  };
  NSLayoutConstraint::activateConstraints(infolabelPins_);
}

void ViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // A plain flag, not the UIKit method of that name; AppEnterBackground sets it.
  viewWillDisappear = false;
}

// The progress begins 100 ms after the first appearance. Once viewDidAppearFlag is set, coming
// back from another page only runs the hand-back checks.
void ViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  if (!viewDidAppearFlag) {
    dispatchAfter(milliseconds(100), [runner = self()] {
      runner->viewDidAppearFlag = true;
      runner->updateProgress();
    });
  }
  runHandBackChecks();
}

// One step of the bar, which schedules the next: 0.01 every 40 ms, so a quarter of the bar takes
// about a second. A list that arrives early does not shorten the wait, because it is looked at
// only when the bar is full.
void ViewController::updateProgress() {
  auto& queue = MainQueue::main();
  const auto endProgress = [&] {
    progressView->hidden = true;
    progressView->removeFromSuperview();
    queue.cancelPreviousPerformRequests(this, kUpdateProgress);
  };
  // With the flag set there is no waiting, and the stored list is used as it is, even when empty.
  if (skipStartupProgress()) {
    endProgress();
    requestStartupPermissions(receivedTestList());
    return;
  }
  progressValue += 0.01;
  progressView->setProgress(static_cast<float>(progressValue), false);
  if (progressValue < 1.0) {
    queue.performSelector(this, kUpdateProgress, milliseconds(40),
                          [runner = self()] { runner->updateProgress(); });
    return;
  }
  endProgress();
  if (!receivedTestList().empty()) {
    requestStartupPermissions(receivedTestList());
    return;
  }
  // No list came in time. The flag is set before the start screen replaces this one, so that a
  // runner loaded later shows no bar and goes straight to the permissions.
  skipStartupProgress() = true;
  if (appDelegate == nullptr || !appDelegate->window) return;
  appDelegate->window->setRootViewController(
      UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
          "loginStoryBoard"));
}

// `list` only decides whether to ask for location. Without a GPS test, or with location services
// off, the chain goes directly to the camera and microphone.
void ViewController::requestStartupPermissions(const std::string& list) {
  // Recording is what asks for the motion permission; the recording itself is never read.
  CMSensorRecorder().recordAccelerometerForDuration(0.1);
  if (listRequestsGPS(list) && CLLocationManager::locationServicesEnabled()) {
    // Set before the manager exists, because creating one with a delegate can already trigger the
    // authorisation callback.
    startingGpsPermission = true;
    // The chain goes on in the authorisation callback.
    dispatchAsync([runner = self()] {
      runner->gpsManager = std::make_shared<CLLocationManager>();
      // The delegate is in place before the question is asked, so the answer has somewhere to go.
      runner->gpsManager->setDelegate(std::weak_ptr<CLLocationManagerDelegate>(runner));
      runner->gpsManager->requestWhenInUseAuthorization();
    });
    return;
  }
  requestMediaPermissions();
}

// Asks for the microphone inside the camera's answer, so the two prompts come one after the other.
// A refusal does not stop the chain.
void ViewController::requestMediaPermissions() {
  // The answers are not kept: each test reads its permission again when it runs.
  dispatchAsync([runner = self()] {
    AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [runner](bool) {
      AVAudioSession::sharedInstance()->requestRecordPermission([runner](bool) {
        // The system may answer on a queue of its own, so the runner's state is only touched after
        // this hop.
        dispatchAsync([runner] {
          // If the chain is run twice, the first pass changes the status and the second stops
          // here.
          if (runner->applicationStatus != kApplicationStarted) return;
          runner->applicationStatus = kTestListLoaded;
          // Reads the stored list anew, so one that arrived while the prompts were up is the one
          // that gets parsed.
          runner->loadTestListAndStart(receivedTestList());
        });
      });
    });
  });
}

}  // namespace dvz
