#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/location/location_manager.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The location side of the simulated device: set from the device profile and by the operator,
// never by the application, which reaches it only through CLLocationManager.
struct LocationHardware {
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

  void keepRecorded(LocationHardware& live) { calls = std::move(live.calls); }

  // A change of the status (a prompt's answer, or the user in Settings). Only a real change
  // reaches the delegates.
  static void setAuthorizationStatus(CLAuthorizationStatus status);
  // A new fix: kept as the latest, and delivered to the delegates of updating managers.
  static void deliverLocation(const CLLocation& location);
  static void deliverError(const NSError& error);
};

}  // namespace dvz
