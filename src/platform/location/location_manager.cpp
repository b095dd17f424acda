#include "platform/location/location_manager.h"

#include <functional>
#include <map>

#include "platform/dispatch/main_queue.h"

namespace dvz {
namespace {

// Live managers by id: a posted callback finds its manager here, or nothing once it is gone. Never
// destroyed, so that managers released at the process's exit still find it.
std::map<std::uint64_t, CLLocationManager*>& liveManagers() {
  static auto& managers = *new std::map<std::uint64_t, CLLocationManager*>;
  return managers;
}
std::uint64_t nextManagerId = 1;

using Delivery = std::function<void(CLLocationManager&, CLLocationManagerDelegate&)>;

void postToDelegate(std::uint64_t id, Delivery deliver) {
  MainQueue::main().async([id, deliver = std::move(deliver)] {
    auto it = liveManagers().find(id);
    if (it == liveManagers().end()) return;
    if (auto delegate = it->second->delegate()) deliver(*it->second, *delegate);
  });
}

void postToEveryManager(const std::function<bool(const CLLocationManager&)>& which,
                        const Delivery& deliver) {
  for (const auto& [id, manager] : liveManagers()) {
    if (which(*manager)) postToDelegate(id, deliver);
  }
}

}  // namespace

CLLocationManager::CLLocationManager() : id_(nextManagerId++) {
  liveManagers()[id_] = this;
  postToDelegate(id_, [](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
    delegate.locationManager_didChangeAuthorizationStatus(manager, authorizationStatus());
  });
}

CLLocationManager::~CLLocationManager() { liveManagers().erase(id_); }

CLLocationManager::Simulated& CLLocationManager::simulated() {
  static Simulated settings;
  return settings;
}

void CLLocationManager::resetForTesting() { simulated() = Simulated{}; }

bool CLLocationManager::locationServicesEnabled() { return simulated().locationServicesEnabled; }

CLAuthorizationStatus CLLocationManager::authorizationStatus() {
  return simulated().authorizationStatus;
}

void CLLocationManager::requestWhenInUseAuthorization() {
  requestAuthorization(PermissionKind::LocationWhenInUse, simulated().whenInUseAnswer,
                       CLAuthorizationStatus::AuthorizedWhenInUse, "requestWhenInUseAuthorization");
}

void CLLocationManager::requestAlwaysAuthorization() {
  requestAuthorization(PermissionKind::LocationAlways, simulated().alwaysAnswer,
                       CLAuthorizationStatus::AuthorizedAlways, "requestAlwaysAuthorization");
}

void CLLocationManager::requestAuthorization(PermissionKind kind, PermissionAnswer answer,
                                             CLAuthorizationStatus granted, const char* call) {
  simulated().calls.emplace_back(call);
  if (!locationServicesEnabled() || authorizationStatus() != CLAuthorizationStatus::NotDetermined) {
    return;
  }
  PermissionPrompts::ask(kind, answer, [granted](bool allow) {
    Simulated::setAuthorizationStatus(allow ? granted : CLAuthorizationStatus::Denied);
  });
}

void CLLocationManager::startUpdatingLocation() {
  simulated().calls.emplace_back("startUpdatingLocation");
  updating_ = true;
}

void CLLocationManager::stopUpdatingLocation() {
  simulated().calls.emplace_back("stopUpdatingLocation");
  updating_ = false;
}

std::optional<CLLocation> CLLocationManager::location() const { return simulated().location; }

void CLLocationManager::Simulated::setAuthorizationStatus(CLAuthorizationStatus status) {
  if (simulated().authorizationStatus == status) return;
  simulated().authorizationStatus = status;
  postToEveryManager([](const CLLocationManager&) { return true; },
                     [status](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
                       delegate.locationManager_didChangeAuthorizationStatus(manager, status);
                     });
}

void CLLocationManager::Simulated::deliverLocation(const CLLocation& location) {
  simulated().location = location;
  postToEveryManager([](const CLLocationManager& m) { return m.isUpdatingLocation(); },
                     [location](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
                       if (manager.isUpdatingLocation()) {
                         delegate.locationManager_didUpdateLocations(manager, {location});
                       }
                     });
}

void CLLocationManager::Simulated::deliverError(const NSError& error) {
  postToEveryManager([](const CLLocationManager& m) { return m.isUpdatingLocation(); },
                     [error](CLLocationManager& manager, CLLocationManagerDelegate& delegate) {
                       if (manager.isUpdatingLocation()) {
                         delegate.locationManager_didFailWithError(manager, error);
                       }
                     });
}

}  // namespace dvz
