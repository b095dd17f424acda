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
// every change, in a task posted at the change. A manager that is gone hears nothing.
class CLLocationManager {
 public:
  CLLocationManager();
  ~CLLocationManager();
  CLLocationManager(const CLLocationManager&) = delete;
  CLLocationManager& operator=(const CLLocationManager&) = delete;

  static bool locationServicesEnabled();
  // The application's status; the same whether read from the class or from a manager.
  static CLAuthorizationStatus authorizationStatus();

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
  // The most recent fix the device has, if any.
  std::optional<CLLocation> location() const;

 private:

  std::uint64_t id_;
  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  bool updating_ = false;
};

}  // namespace dvz
