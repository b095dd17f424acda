#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/error.h"

namespace dvz {

// The platform's numbering (0 to 4); the application prints it.
enum class CLAuthorizationStatus {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AuthorizedAlways = 3,
  AuthorizedWhenInUse = 4,
};

// Accuracies and distances in metres; the negative values are the platform's markers.
inline constexpr double kCLLocationAccuracyBestForNavigation = -2;
inline constexpr double kCLLocationAccuracyBest = -1;
inline constexpr double kCLLocationAccuracyThreeKilometers = 3000;
inline constexpr double kCLDistanceFilterNone = -1;

// The error domain and the code of a refused location.
inline const std::string kCLErrorDomain = "kCLErrorDomain";
inline constexpr long kCLErrorDenied = 1;

struct CLLocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;
};

struct CLLocation {
  CLLocationCoordinate2D coordinate;
  double horizontalAccuracy = 5;  // metres
};

class CLLocationManager;

// The location manager's delegate. Every method is optional; each has an empty default.
class CLLocationManagerDelegate {
 public:
  virtual ~CLLocationManagerDelegate() = default;
  virtual void locationManager_didChangeAuthorizationStatus(CLLocationManager& /*manager*/,
                                                            CLAuthorizationStatus /*status*/) {}
  virtual void locationManager_didUpdateLocations(CLLocationManager& /*manager*/,
                                                  const std::vector<CLLocation>& /*locations*/) {}
  virtual void locationManager_didFailWithError(CLLocationManager& /*manager*/,
                                                const NSError& /*error*/) {}

 protected:
  CLLocationManagerDelegate() = default;
};

// CLLocationManager. Its delegate (held weakly) hears the authorisation status once, in a main-queue
// task posted when the manager is made (so a delegate set in the same task hears it), and then on
// every change, in a task posted at the change. Starting updates delivers the device's position,
// or the error kCLErrorDenied when the application may not have it, in a later task; each new
// position reaches the managers that are updating. A manager that is gone hears nothing.
class CLLocationManager {
 public:
  CLLocationManager();
  ~CLLocationManager();
  CLLocationManager(const CLLocationManager&) = delete;
  CLLocationManager& operator=(const CLLocationManager&) = delete;

  static bool locationServicesEnabled();
  // The application's status, as the class reports it (systems before 14).
  static CLAuthorizationStatus authorizationStatus();
  // The same status as a manager's own property (systems 14 and later).
  CLAuthorizationStatus instanceAuthorizationStatus() const { return authorizationStatus(); }

  // Stored only: the simulated device delivers what it has, whatever is asked.
  double distanceFilter = kCLDistanceFilterNone;
  double desiredAccuracy = kCLLocationAccuracyBest;

  void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  std::shared_ptr<CLLocationManagerDelegate> delegate() const { return delegate_.lock(); }

  // Each prompts only while the status is not determined and location services are on.
  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();

  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdatingLocation() const { return updating_; }
  // The device's position, once this manager has started updates, while location services are on
  // and the application may know where it is; none otherwise.
  std::optional<CLLocation> location() const;

 private:

  std::uint64_t id_;
  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  bool updating_ = false;
  bool everUpdated_ = false;
};

}  // namespace dvz
