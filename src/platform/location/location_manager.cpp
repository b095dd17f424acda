/*
 * Connects the application's location managers to the simulated device's single LocationHardware
 * state. Managers read status and position from it, and changes to it travel back as tasks on the
 * main queue that call the delegates. Each task carries a manager's id rather than its pointer and
 * looks it up in the live map when it runs, so a manager may be destroyed while callbacks are
 * pending. The map has no lock, so managers must be created and destroyed on the thread that runs
 * the main queue.
 */
#include "platform/location/location_manager.h"

#include <functional>
#include <map>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/location/location_hardware.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {
namespace {

LocationHardware& hardware() { return simulatedHardware<LocationHardware>(); }

// Live managers by id: a posted callback finds its manager here, or nothing once it is gone. Never
// destroyed, so that managers released at the process's exit still find it.
std::map<std::uint64_t, CLLocationManager*>& liveManagers() {
  static auto& managers = *new std::map<std::uint64_t, CLLocationManager*>;
  return managers;
}
// Ids only count up, so a late callback for a destroyed manager cannot reach a newer one.
std::uint64_t nextManagerId = 1;

using Delivery = std::function<void(CLLocationManager&, CLLocationManagerDelegate&)>;

// The delegate is looked up when the task runs, not when it is posted: one set or replaced in
// between gets the call, and with none set the delivery is dropped.
void postToDelegate(std::uint64_t id, Delivery deliver) {
  MainQueue::main().async([id, deliver = std::move(deliver)] {
    auto it = liveManagers().find(id);
    if (it == liveManagers().end()) return;
    if (auto delegate = it->second->delegate()) deliver(*it->second, *delegate);
  });
}

// Whether the device tells the application where it is.
bool positionShared() {
  const CLAuthorizationStatus status = CLLocationManager::authorizationStatus();
  return CLLocationManager::locationServicesEnabled() &&
         (status == CLAuthorizationStatus::AuthorizedAlways ||
          status == CLAuthorizationStatus::AuthorizedWhenInUse);
}

// `which` chooses managers at posting time only; a condition that must still hold at delivery has
// to be tested again inside `deliver`.
void postToEveryManager(const std::function<bool(const CLLocationManager&)>& which,
                        const Delivery& deliver) {
  for (const auto& [id, manager] : liveManagers()) {
    if (which(*manager)) postToDelegate(id, deliver);
  }
}

// Prompts only while the status is not determined and location services are on.
void requestAuthorization(PermissionKind kind, PermissionAnswer answer,
                          CLAuthorizationStatus granted, const char* call) {
  // Recorded before the checks, so a request that leads to no prompt still shows up in `calls`.
  hardware().calls.emplace_back(call);
  // Once any answer is in, later requests do nothing: with AuthorizedWhenInUse already granted,
  // requestAlwaysAuthorization neither prompts nor upgrades the status.
  if (!CLLocationManager::locationServicesEnabled() ||
      CLLocationManager::authorizationStatus() != CLAuthorizationStatus::NotDetermined) {
    return;
  }
  // The answer goes through setAuthorizationStatus, so the delegates of all live managers hear it,
  // not just that of the one that asked.
  PermissionPrompts::ask(kind, answer, [granted](bool allow) {
    LocationHardware::setAuthorizationStatus(allow ? granted : CLAuthorizationStatus::Denied);
  });
}

}  // namespace

CLLocationManager::CLLocationManager() : id_(nextManagerId++) {
  liveManagers()[id_] = this;
  // Each new manager reports the status once without being asked. Posting it leaves the creator
  // time to set a delegate, and the status is read at delivery, so a change made meanwhile is what
  // gets reported.
  postToDelegate(id_, [](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
    delegate.locationManager_didChangeAuthorizationStatus(manager, authorizationStatus());
  });
}

CLLocationManager::~CLLocationManager() { liveManagers().erase(id_); }

bool CLLocationManager::locationServicesEnabled() { return hardware().locationServicesEnabled; }

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
  return hardware().authorizationStatus;
}

void CLLocationManager::requestWhenInUseAuthorization() {
  requestAuthorization(PermissionKind::LocationWhenInUse, hardware().whenInUseAnswer,
                       CLAuthorizationStatus::AuthorizedWhenInUse, "requestWhenInUseAuthorization");
}

void CLLocationManager::requestAlwaysAuthorization() {
  requestAuthorization(PermissionKind::LocationAlways, hardware().alwaysAnswer,
                       CLAuthorizationStatus::AuthorizedAlways, "requestAlwaysAuthorization");
}

void CLLocationManager::startUpdatingLocation() {
  hardware().calls.emplace_back("startUpdatingLocation");
  updating_ = true;
  everUpdated_ = true;
  postToDelegate(id_, [](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
    // A stop made before this task runs cancels the first report.
    if (!manager.isUpdatingLocation()) return;
    // Without permission, or with location services off, the delegate gets an error. With
    // permission it gets the latest fix at once if there is one; otherwise it hears nothing until
    // deliverLocation brings one.
    if (!positionShared()) {
      delegate.locationManager_didFailWithError(
          manager, NSError{kCLErrorDomain, kCLErrorDenied, "The operation couldn’t be completed."});
    } else if (const auto fix = hardware().location) {
      delegate.locationManager_didUpdateLocations(manager, {*fix});
    }
  });
}

void CLLocationManager::stopUpdatingLocation() {
  hardware().calls.emplace_back("stopUpdatingLocation");
  // everUpdated_ stays set, so location() can still return the latest fix after updates stop.
  updating_ = false;
}

std::optional<CLLocation> CLLocationManager::location() const {
  // A manager that has never started gets no position, even when the device has a fix and
  // permission is granted.
  if (!everUpdated_ || !positionShared()) return std::nullopt;
  return hardware().location;
}

void LocationHardware::setAuthorizationStatus(CLAuthorizationStatus status) {
  // Writing the same status again is ignored, which keeps delegates from hearing a change that did
  // not happen.
  if (hardware().authorizationStatus == status) return;
  hardware().authorizationStatus = status;
  // The status is captured by value, so two quick changes are reported as two different values,
  // unlike the constructor's report, which reads the current one.
  postToEveryManager([](const CLLocationManager&) { return true; },
                     [status](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
                       delegate.locationManager_didChangeAuthorizationStatus(manager, status);
                     });
}

void LocationHardware::deliverLocation(const CLLocation& location) {
  // Stored before the permission check: a fix that arrives while sharing is off reaches no
  // delegate now, but a later start with permission can report it.
  hardware().location = location;
  if (!positionShared()) return;
  postToEveryManager([](const CLLocationManager& m) { return m.isUpdatingLocation(); },
                     [location](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
                       // Tested a second time because the manager may have stopped between posting
                       // and delivery.
                       if (manager.isUpdatingLocation()) {
                         delegate.locationManager_didUpdateLocations(manager, {location});
                       }
                     });
}

// Unlike deliverLocation, this does not ask for permission first, so updating managers hear the
// error whatever the status, and the stored fix stays as it was.
void LocationHardware::deliverError(const NSError& error) {
  postToEveryManager([](const CLLocationManager& m) { return m.isUpdatingLocation(); },
                     [error](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
                       if (manager.isUpdatingLocation()) {
                         delegate.locationManager_didFailWithError(manager, error);
                       }
                     });
}

}  // namespace dvz
