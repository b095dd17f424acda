// The GPS test: location updates start, the manager's location is looked at 500 ms later, and the
// test passes when there is one. With location services off the page tells how to turn them on;
// without the start-up grant an alert offers the application's settings. Every ending shows its
// picture for 2 s before the next test.
#include <string>

#include "core/loading_animation.h"
#include "core/page_titles.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/instruction_text.h"
#include "platform/device/device_info.h"
#include "platform/foundation/localized.h"
#include "platform/location/location_manager.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kGPS = "GPS";
constexpr double kStatusSize = 100;

// The page owns the returned view once it is added; callers keep the pointer to hide or remove it
// later. On a screen 320 wide a size of 100 gives x = 110.
std::shared_ptr<UIImageView> centredImageView(UIView& page, double size, const std::string& image) {
  auto view = std::make_shared<UIImageView>(CGRectMake((screenWidth() - size) / 2,
                                                       (screenHeight() - size) / 2, size, size));
  view->image = UIImage::imageNamed(image);
  page.addSubview(view);
  return view;
}

NSAttributedString servicesInstruction(double size) {
  return instructionText({{"GPS is off. \n\nTap on ", false},
                          {"Open Settings", true},
                          {", go to ", false},
                          {"Privacy", true},
                          {" then select ", false},
                          {"Location Services", true},
                          {" and ", false},
                          {"Turn on Location Services", true},
                          {".", false}},
                         size);
}

}  // namespace

// Prepares the page and a new location manager, then takes one of three ways: the instruction when
// location services are off, the timed check when the start-up grant is there, or the permission
// alert. Services are asked about first, because a grant yields no location while they are off.
void ViewController::startGPSTest() {
  setupSkipButton();
  setupSettingButton();
  // Cleared, like tocheckGPS, before the new manager gets its delegate: the platform may report
  // the authorisation as soon as a manager exists, and with both flags down that report neither
  // continues the start-up chain nor gives a verdict.
  startingGpsPermission = false;
  // A re-check of an earlier run no longer waits for an answer.
  tocheckGPS = false;
  gpsWait = GPSWait::None;
  presentViewController(ManualViewController, true);
  titlelabelTest->setText(kTitleGPS);
  discriptionLabel->setText(
      "Checking GPS status... \n\nPlease do not interrupt, result may be incorrect.");
  UIApplication::sharedApplication().idleTimerDisabled = true;

  const CGPoint centre = view()->center();
  GPSTitleView->frame = CGRectMake(centre.x - 50, centre.y - 50, 100, 100);
  GPSTitleView->image = UIImage::imageNamed("GPS");
  ManualViewController->view()->addSubview(GPSTitleView);

  gpsManager = std::make_shared<CLLocationManager>();
  gpsManager->setDelegate(std::weak_ptr<CLLocationManagerDelegate>(self()));
  gpsManager->distanceFilter = kCLLocationAccuracyBestForNavigation;
  gpsManager->desiredAccuracy = kCLLocationAccuracyThreeKilometers;

  SettingButton->setTitle(NSLocalizedString("Settings", "Button"), UIControlStateNormal);
  SkipButton->setTitle(NSLocalizedString("Skip Test", "Button"), UIControlStateNormal);
  // Both buttons stay hidden unless the services instruction needs them; the permission alert
  // brings its own two choices.
  SettingButton->hidden = true;
  SkipButton->hidden = true;

  if (!CLLocationManager::locationServicesEnabled()) {
    showGPSServicesInstruction();
  } else if (bGpsPermission) {
    gpsManager->startUpdatingLocation();
    // The manager needs time to deliver a location after the start, so it is read half a second
    // later.
    afterInAttempt(milliseconds(500), [](ViewController& runner) { runner.checkGPSLocation(); });
  } else {
    // The zero delay lets this method return first, as the alert is presented on the page that was
    // itself presented just above.
    afterInAttempt(milliseconds(0), [](ViewController& runner) { runner.showGPSPermissionAlert(); });
  }
}

// Gives no verdict: the attempt stays open while the operator uses one of the two buttons, and
// gpsWait records what the page is waiting for.
void ViewController::showGPSServicesInstruction() {
  discriptionLabel->setAttributedText(servicesInstruction(discriptionLabel->font.pointSize()));
  const double height = screenHeight() * 45 / 100;
  // Keeps the picture's proportions: on a screen 800 high it is 360 high and about 350.5 wide.
  const double width = height / 1.027;
  GPSTitleView->frame =
      CGRectMake((screenWidth() - width) / 2, (screenHeight() - height) / 2, width, height);
  GPSTitleView->image = UIImage::imageNamed("crop");
  GPSTitleView->hidden = false;
  SettingButton->hidden = false;
  SkipButton->hidden = false;
  gpsWait = GPSWait::ServicesInstruction;
}

// Decides the verdict at once but shows the loading picture for 2 s before giving it. With the 500
// ms before and the 2 s of the status picture, a run takes about 4.5 s.
void ViewController::checkGPSLocation() {
  const std::optional<CLLocation> location = gpsManager->location();
  GPSTitleView->hidden = true;
  auto loading = addGPSLoadingView();
  // The position itself goes nowhere: having one is the verdict.
  if (location) (void)location->coordinate;
  gpsManager->stopUpdatingLocation();
  // Only the yes or no is carried along, so a location arriving during the wait does not turn a
  // fail into a pass.
  afterInAttempt(seconds(2), [loading, found = location.has_value()](ViewController& runner) {
    if (found) {
      runner.passGPSTest(loading);
    } else {
      runner.failGPSTest(loading);
    }
  });
}

std::shared_ptr<UIView> ViewController::addGPSLoadingView() {
  auto loading = makeLoadingView();
  ManualViewController->view()->addSubview(loading);
  return loading;
}

void ViewController::passGPSTest(const std::shared_ptr<UIView>& loadingView) {
  endGPSTest(loadingView, "", "GPS_Pass", "pass", "Pass");
}

void ViewController::failGPSTest(const std::shared_ptr<UIView>& loadingView) {
  // The text appears only without a loading view; checkGPSLocation() passes one, so its failure
  // shows the picture alone.
  endGPSTest(loadingView, loadingView ? "" : "GPS is off", "GPS_Fail", "fail", "Fail");
}

void ViewController::denyGPSTest(const std::shared_ptr<UIView>& loadingView) {
  endGPSTest(loadingView, "GPS permission denied.", "gps_PermisionDenied", "Denied", "Denied");
}

// The common ending of pass, fail and denial. The host and the record get separate words because
// their spelling differs: a pass sends "pass" but records "M_GPS#Pass".
void ViewController::endGPSTest(const std::shared_ptr<UIView>& loadingView,
                                const std::string& description, const std::string& picture,
                                const std::string& word, const std::string& recordWord) {
  // The first ending wins: a later one stops here, before it can touch the page, send a message or
  // add a record.
  if (!endAttempt()) return;
  leaveGPSWait();
  // A later authorisation report belongs to no test.
  tocheckGPS = false;
  if (loadingView) {
    loadingView->hidden = true;
    loadingView->removeFromSuperview();
  }
  discriptionLabel->setText(description);
  auto status = centredImageView(*ManualViewController->view(), kStatusSize, picture);
  sendMessage(hostMessage(kGPS, word));
  TestResult.push_back("M_GPS#" + recordWord);
  // The attempt has ended; its own closing step still runs.
  std::weak_ptr<ViewController> weak = self();
  dispatchAfter(seconds(2), [weak, attempt = currentAttempt(), status] {
    auto runner = weak.lock();
    // Compares the numbers directly, because isCurrentAttempt() no longer accepts an attempt that
    // has ended. If another attempt has begun within the 2 s, the numbers differ and its page is
    // left alone.
    if (runner && runner->currentAttempt() == attempt) runner->finishGPSTest(status);
  });
}

void ViewController::finishGPSTest(const std::shared_ptr<UIView>& statusView) {
  statusView->hidden = true;
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

void ViewController::showGPSPermissionAlert() {
  gpsWait = GPSWait::PermissionAlert;
  discriptionLabel->setText("Kindly allow the location permission.");
  auto alert = UIAlertController::alertControllerWithTitle(
      "GPS Permission Denied",
      "Kindly enable location permission from 'Settings' to run this test, else select 'Skip' to "
      "skip this test.",
      UIAlertControllerStyle::Alert);
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  // Wraps a step so that a tap acts only while the attempt that raised the alert is still running;
  // the runner is held weakly because it keeps the alert, and with it these handlers.
  const auto inAttempt = [weak, attempt](void (*step)(ViewController&)) {
    return [weak, attempt, step](const UIAlertActionPtr&) {
      auto runner = weak.lock();
      if (!runner || !runner->isCurrentAttempt(attempt)) return;
      // Dropped before the step runs, since openGPSAppSettings() can raise a new alert straight
      // away, and a reset afterwards would forget that one.
      runner->gpsPermissionAlert.reset();
      step(*runner);
    };
  };
  alert->addAction(UIAlertAction::actionWithTitle(
      "Settings", UIAlertActionStyle::Default,
      inAttempt([](ViewController& runner) { runner.openGPSAppSettings(); })));
  alert->addAction(UIAlertAction::actionWithTitle(
      "Skip", UIAlertActionStyle::Destructive, inAttempt([](ViewController& runner) {
        // Skip does not pass through endGPSTest(), so the waiting state is cleared here.
        runner.gpsWait = GPSWait::None;
        runner.tocheckGPS = false;
        runner.reportSettingsDialogSkip(hostMessage(kGPS, "skip"), "M_GPS#Skip");
      })));
  // Kept so that leaveGPSWait() can take the alert down when the test moves on without a tap.
  gpsPermissionAlert = alert;
  ManualViewController->presentViewController(alert, true);
}

void ViewController::openGPSAppSettings() {
  // Where the platform does not open the page, the operator gets the alert back: Skip stays.
  std::weak_ptr<ViewController> weak = self();
  // The attempt is checked again because the platform's answer can arrive after the test has moved
  // on.
  const auto offerAgain = [weak, attempt = currentAttempt()] {
    auto runner = weak.lock();
    if (runner && runner->isCurrentAttempt(attempt)) runner->showGPSPermissionAlert();
  };
  auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString);
  auto& application = UIApplication::sharedApplication();
  if (!url || !application.canOpenURL(*url)) return offerAgain();
  // From system 10 on the outcome arrives in a callback; before that it is the return value. Both
  // lead to the same fallback.
  if (systemVersionAtLeast(10)) {
    application.openURL(*url, {}, [offerAgain](bool opened) {
      if (!opened) offerAgain();
    });
  } else if (!application.openURL(*url)) {
    offerAgain();
  }
}

// Ends the wait, whether or not an alert is up. The endings and the re-check on returning from the
// settings both call it, so it has to cope with being called twice.
void ViewController::leaveGPSWait() {
  gpsWait = GPSWait::None;
  if (!gpsPermissionAlert) return;
  // An alert left up would still offer its Skip for a test that has moved on.
  if (gpsPermissionAlert->presentingViewController()) {
    gpsPermissionAlert->dismissViewControllerAnimated(false);
  }
  gpsPermissionAlert.reset();
}

}  // namespace dvz
