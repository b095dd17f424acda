// The runner's one location delegate method, and the GPS test's re-check on the return from the
// settings. The callback answers the start-up chain once, and gives the GPS verdict when a re-check
// asked for the authorisation; the re-check reads the authorisation and then the location.
#include <string>

#include "core/view_controller.h"
#include "platform/device/device_info.h"
#include "platform/foundation/console.h"
#include "platform/location/location_manager.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

bool isGrant(CLAuthorizationStatus status) {
  return status == CLAuthorizationStatus::AuthorizedAlways ||
         status == CLAuthorizationStatus::AuthorizedWhenInUse;
}

bool isRefusal(CLAuthorizationStatus status) {
  return status == CLAuthorizationStatus::Denied || status == CLAuthorizationStatus::Restricted;
}

}  // namespace

void ViewController::locationManager_didChangeAuthorizationStatus(CLLocationManager&,
                                                                  CLAuthorizationStatus status) {
  if (tocheckGPS) {
    if (!isGrant(status) && !isRefusal(status)) return;
    // The answer is in: later reports give no verdict.
    tocheckGPS = false;
    gpsWait = GPSWait::None;
    if (isRefusal(status)) Console::print("Status:- " + std::to_string(static_cast<int>(status)));
    discriptionLabel->setText("Verifying GPS permission status...");
    auto loading = addGPSLoadingView();
    if (isRefusal(status)) {
      gpsManager->stopUpdatingLocation();
      afterInAttempt(milliseconds(2000),
                     [loading](ViewController& runner) { runner.denyGPSTest(loading); });
      return;
    }
    gpsManager->startUpdatingLocation();
    if (const std::optional<CLLocation> location = gpsManager->location()) {
      GPSTitleView->hidden = true;
      afterInAttempt(milliseconds(500), [location = *location, loading](ViewController& runner) {
        runner.confirmGPSFix(location, loading);
      });
    } else {
      gpsManager->stopUpdatingLocation();
      afterInAttempt(seconds(2), [loading](ViewController& runner) { runner.failGPSTest(loading); });
    }
    return;
  }
  if (startingGpsPermission && (isGrant(status) || isRefusal(status))) {
    bGpsPermission = isGrant(status);
    // The chain goes on once: a later change in the settings must not parse the list again.
    startingGpsPermission = false;
    requestMediaPermissions();
  }
}

void ViewController::recheckGPSOnForeground() {
  leaveGPSWait();
  CLAuthorizationStatus status;
  if (systemVersionAtLeast(14)) {
    status = CLLocationManager().instanceAuthorizationStatus();
  } else {
    status = CLLocationManager::authorizationStatus();
  }
  switch (status) {
    case CLAuthorizationStatus::NotDetermined:
      discriptionLabel->setText("Kindly allow the location permission.");
      gpsManager = std::make_shared<CLLocationManager>();
      gpsManager->setDelegate(std::weak_ptr<CLLocationManagerDelegate>(self()));
      gpsManager->requestAlwaysAuthorization();
      tocheckGPS = true;
      gpsWait = GPSWait::Authorisation;
      return;
    case CLAuthorizationStatus::Denied:
      showGPSPermissionAlert();
      return;
    case CLAuthorizationStatus::Restricted:
    case CLAuthorizationStatus::AuthorizedAlways:
    case CLAuthorizationStatus::AuthorizedWhenInUse:
      break;
  }
  gpsManager->startUpdatingLocation();
  if (const std::optional<CLLocation> location = gpsManager->location()) {
    GPSTitleView->hidden = true;
    afterInAttempt(milliseconds(250), [location = *location](ViewController& runner) {
      runner.confirmGPSFix(location, nullptr);
    });
    return;
  }
  gpsManager->stopUpdatingLocation();
  auto loading = addGPSLoadingView();
  afterInAttempt(seconds(2), [loading](ViewController& runner) { runner.failGPSTest(loading); });
}

void ViewController::confirmGPSFix(const CLLocation& location, std::shared_ptr<UIView> loadingView) {
  // The position itself goes nowhere: having one is the verdict.
  (void)location.coordinate;
  if (!loadingView) loadingView = addGPSLoadingView();
  gpsManager->stopUpdatingLocation();
  afterInAttempt(seconds(2), [loadingView](ViewController& runner) {
    runner.passGPSTest(loadingView);
  });
}

}  // namespace dvz
