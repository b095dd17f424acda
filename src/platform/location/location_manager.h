#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/privacy/permission_prompts.h"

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

  // The simulated device's side: set from the device profile, never by the application.
  struct Simulated {
    bool locationServicesEnabled = true;
    // The starting status. Write it directly only before managers exist; later changes go through
    // setAuthorizationStatus so that delegates hear them.
    CLAuthorizationStatus authorizationStatus = CLAuthorizationStatus::NotDetermined;
    PermissionAnswer whenInUseAnswer = PermissionAnswer::Allow;
    PermissionAnswer alwaysAnswer = PermissionAnswer::Allow;
    std::optional<CLLocation> location;
    // requestWhenInUseAuthorization, requestAlwaysAuthorization, startUpdatingLocation and
    // stopUpdatingLocation calls of every manager, by name, in order (tests).
    std::vector<std::string> calls;

    // A change of the status (a prompt's answer, or the user in Settings). Only a real change
    // reaches the delegates.
    static void setAuthorizationStatus(CLAuthorizationStatus status);
    // A new fix: kept as the latest, and delivered to the delegates of updating managers.
    static void deliverLocation(const CLLocation& location);
    static void deliverError(const NSError& error);
  };
  static Simulated& simulated();
  static void resetForTesting();

 private:
  void requestAuthorization(PermissionKind kind, PermissionAnswer answer,
                            CLAuthorizationStatus granted, const char* call);

  std::uint64_t id_;
  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  bool updating_ = false;
};

}  // namespace dvz
