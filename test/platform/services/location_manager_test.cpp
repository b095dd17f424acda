/*
 * Tests how location managers report authorization and positions to their delegates. Test code
 * changes the simulated LocationHardware, the managers queue their callbacks, and nothing reaches
 * a delegate until queue_ runs; many checks therefore come in pairs, one before the queue runs and
 * one after. Writing a field of the hardware directly sets the state quietly, while
 * setAuthorizationStatus and deliverLocation also tell the managers that exist. A
 * RecordingDelegate keeps what it hears for the test to compare.
 */
#include "platform/location/location_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/simulated_device.h"
#include "platform/location/location_hardware.h"
#include "services_fixture.h"

namespace dvz {
namespace {

// Notes the callbacks in the order they come. Manager addresses are kept only to be compared, so
// they may outlive the managers.
class RecordingDelegate : public CLLocationManagerDelegate {
 public:
  void locationManager_didChangeAuthorizationStatus(CLLocationManager& manager,
                                                    CLAuthorizationStatus status) override {
    managers.push_back(&manager);
    statuses.push_back(status);
  }
  void locationManager_didUpdateLocations(CLLocationManager&,
                                          const std::vector<CLLocation>& locations) override {
    // Adds up positions and not calls, so one call with two locations would count as 2.
    fixes += static_cast<int>(locations.size());
  }
  void locationManager_didFailWithError(CLLocationManager&, const NSError& error) override {
    errors.push_back(error.code);
  }

  std::vector<CLLocationManager*> managers;
  std::vector<CLAuthorizationStatus> statuses;
  int fixes = 0;
  std::vector<long> errors;
};

class LocationManagerTest : public ServicesTest {
 protected:
  // The fixture owns the delegate, because a manager doesn't keep its delegate alive.
  std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
};

using Statuses = std::vector<CLAuthorizationStatus>;

TEST_F(LocationManagerTest, DelegateSetInTheCreatingTaskHearsTheStatusOnceLater) {
  // Written straight to the field before any manager exists, so the only report to expect is the
  // one that follows the creation.
  simulatedHardware<LocationHardware>().authorizationStatus = CLAuthorizationStatus::Denied;
  auto manager = std::make_shared<CLLocationManager>();
  manager->setDelegate(delegate_);
  EXPECT_TRUE(delegate_->statuses.empty()) << "called inside the creation";

  queue_.runUntilIdle();
  // Ten more seconds give a repeated report the chance to show itself; the list below must still
  // hold exactly one status.
  queue_.advance(seconds(10));
  EXPECT_EQ(delegate_->statuses, Statuses{CLAuthorizationStatus::Denied});
  EXPECT_EQ(delegate_->managers, std::vector<CLLocationManager*>{manager.get()});
}

TEST_F(LocationManagerTest, NoCallbackForAManagerOrDelegateThatIsGoneOrAbsent) {
  auto keptDelegate = std::make_shared<RecordingDelegate>();
  // Stays alive without a delegate, so both the creation report and the later change have to cope
  // with finding none.
  auto withoutDelegate = std::make_shared<CLLocationManager>();
  auto destroyed = std::make_shared<CLLocationManager>();
  destroyed->setDelegate(keptDelegate);
  // Destroyed while its creation report is still waiting in the queue; that task must then leave
  // the living delegate alone.
  destroyed.reset();
  auto deadDelegate = std::make_shared<RecordingDelegate>();
  auto orphan = std::make_shared<CLLocationManager>();
  orphan->setDelegate(deadDelegate);
  // Watches without owning. Once the test lets go of the delegate, expired() proves that the
  // manager held no share in it.
  const std::weak_ptr<RecordingDelegate> watch = deadDelegate;
  deadDelegate.reset();

  queue_.runUntilIdle();
  // A second round, as a change of status takes its own way to the managers besides the creation
  // report.
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
  queue_.runUntilIdle();

  EXPECT_TRUE(keptDelegate->statuses.empty());
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(orphan->delegate(), nullptr);
}

TEST_F(LocationManagerTest, WhenInUseRequestPromptsOnlyWhileUndeterminedAndServicesAreOn) {
  struct Case {
    const char* name;
    bool servicesOn;
    CLAuthorizationStatus start;
    bool prompts;
  };
  const Case cases[] = {
      {"undetermined", true, CLAuthorizationStatus::NotDetermined, true},
      {"services off", false, CLAuthorizationStatus::NotDetermined, false},
      {"restricted", true, CLAuthorizationStatus::Restricted, false},
      {"denied", true, CLAuthorizationStatus::Denied, false},
      {"when in use", true, CLAuthorizationStatus::AuthorizedWhenInUse, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetDevice();
    simulatedHardware<LocationHardware>().locationServicesEnabled = c.servicesOn;
    simulatedHardware<LocationHardware>().authorizationStatus = c.start;
    // Leaves a prompt open for the operator to answer, so that pending() can show whether one was
    // raised.
    simulatedHardware<LocationHardware>().whenInUseAnswer = PermissionAnswer::Operator;
    CLLocationManager manager;
    manager.requestWhenInUseAuthorization();
    ASSERT_EQ(PermissionPrompts::pending().has_value(), c.prompts);
    if (c.prompts) {
      EXPECT_EQ(PermissionPrompts::pending()->kind, PermissionKind::LocationWhenInUse);
    }
    // Runs what this case queued while its manager still exists, so nothing is left over for the
    // next case.
    queue_.runUntilIdle();
  }
}

// Only the first manager asks, yet the permission belongs to the whole app, so the delegates of
// both hear of it.
TEST_F(LocationManagerTest, AnsweredPromptReachesEveryDelegateAfterTheCreationCallback) {
  simulatedHardware<LocationHardware>().whenInUseAnswer = PermissionAnswer::Operator;
  auto other = std::make_shared<RecordingDelegate>();
  CLLocationManager first, second;
  first.setDelegate(delegate_);
  second.setDelegate(other);
  first.requestWhenInUseAuthorization();
  // Runs the creation reports before the prompt is answered, so they carry NotDetermined and the
  // order of the two statuses is fixed.
  queue_.runUntilIdle();
  EXPECT_EQ(delegate_->statuses, Statuses{CLAuthorizationStatus::NotDetermined});

  ASSERT_TRUE(PermissionPrompts::answer(true));
  // The status itself changes inside answer(); only the news of it waits for the queue.
  EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::AuthorizedWhenInUse);
  EXPECT_EQ(delegate_->statuses.size(), 1u) << "the change reached a delegate inside answer()";
  queue_.runUntilIdle();

  const Statuses expected{CLAuthorizationStatus::NotDetermined,
                          CLAuthorizationStatus::AuthorizedWhenInUse};
  EXPECT_EQ(delegate_->statuses, expected);
  EXPECT_EQ(other->statuses, expected);
}

TEST_F(LocationManagerTest, SettingsChangesReachTheDelegateOnlyWhenTheStatusChanges) {
  CLLocationManager manager;
  manager.setDelegate(delegate_);
  // Gets the creation report out of the way, which makes the first entry of the expected list.
  queue_.runUntilIdle();

  // Four settings but only two changes: NotDetermined is already the status, and the second Denied
  // repeats the first. With the creation report that makes 3 entries. The queue runs only after
  // the last setting, so each report must carry the status of its own change; reading the status
  // at delivery would give AuthorizedAlways twice.
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::NotDetermined);
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::Denied);
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::Denied);
  LocationHardware::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedAlways);
  queue_.runUntilIdle();

  EXPECT_EQ(delegate_->statuses,
            (Statuses{CLAuthorizationStatus::NotDetermined, CLAuthorizationStatus::Denied,
                      CLAuthorizationStatus::AuthorizedAlways}));
}

TEST_F(LocationManagerTest, UpdatesAreRecordedAndFixesReachOnlyUpdatingManagers) {
  simulatedHardware<LocationHardware>().authorizationStatus = CLAuthorizationStatus::AuthorizedWhenInUse;
  auto idleDelegate = std::make_shared<RecordingDelegate>();
  CLLocationManager updating, idle;
  updating.setDelegate(delegate_);
  idle.setDelegate(idleDelegate);
  updating.startUpdatingLocation();
  // The start alone gives no position, since the hardware has none yet.
  EXPECT_FALSE(updating.location().has_value());

  LocationHardware::deliverLocation(CLLocation{{52.52, 13.40}, 5});
  // The position is there at once; its delivery comes in a later task.
  ASSERT_TRUE(updating.location().has_value());
  EXPECT_EQ(delegate_->fixes, 0);
  queue_.runUntilIdle();
  updating.stopUpdatingLocation();
  // Delivered after the stop. It must not reach the delegate, but it still replaces the position
  // that location() returns, which is why the latitude below is 52.53 and not 52.52.
  LocationHardware::deliverLocation(CLLocation{{52.53, 13.41}, 5});
  queue_.runUntilIdle();

  // The start's report and the new position; nothing once updates stopped.
  EXPECT_EQ(delegate_->fixes, 2);
  EXPECT_EQ(idleDelegate->fixes, 0);
  // A manager keeps the latest position once it has asked for updates; one that never asked has
  // none.
  ASSERT_TRUE(updating.location().has_value());
  EXPECT_DOUBLE_EQ(updating.location()->coordinate.latitude, 52.53);
  EXPECT_FALSE(idle.location().has_value());
  // The idle manager leaves no trace here: the calls are those of the one that started and
  // stopped.
  EXPECT_EQ(simulatedHardware<LocationHardware>().calls,
            (std::vector<std::string>{"startUpdatingLocation", "stopUpdatingLocation"}));
}

// Sharing needs both an authorized status and the services switched on. With "always" but services
// off, location() is empty, no fix arrives and the delegate hears one kCLErrorDenied.
TEST_F(LocationManagerTest, TheDeviceSharesItsPositionOnlyWhenAllowedAndServicesAreOn) {
  struct Case {
    const char* label;
    CLAuthorizationStatus status;
    bool servicesOn;
    bool shared;
  };
  const Case cases[] = {
      {"when in use", CLAuthorizationStatus::AuthorizedWhenInUse, true, true},
      {"always", CLAuthorizationStatus::AuthorizedAlways, true, true},
      {"services off", CLAuthorizationStatus::AuthorizedAlways, false, false},
      {"denied", CLAuthorizationStatus::Denied, true, false},
      {"restricted", CLAuthorizationStatus::Restricted, true, false},
      {"not determined", CLAuthorizationStatus::NotDetermined, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Assigning a fresh LocationHardware puts the whole simulated state back to its defaults, so
    // no status or position passes from one case to the next.
    simulatedHardware<LocationHardware>() = LocationHardware{};
    simulatedHardware<LocationHardware>().authorizationStatus = c.status;
    simulatedHardware<LocationHardware>().locationServicesEnabled = c.servicesOn;
    // Placed in the field and not delivered, so the single fix expected below is the report that
    // the start itself makes.
    simulatedHardware<LocationHardware>().location = CLLocation{{48.85, 2.35}, 5};
    auto delegate = std::make_shared<RecordingDelegate>();
    CLLocationManager manager;
    manager.setDelegate(delegate);
    manager.startUpdatingLocation();
    EXPECT_EQ(manager.location().has_value(), c.shared);
    queue_.runUntilIdle();
    EXPECT_EQ(delegate->fixes, c.shared ? 1 : 0);
    // The whole list is compared, so a refusal must be reported exactly once and a shared position
    // must come with no error at all.
    EXPECT_EQ(delegate->errors, c.shared ? std::vector<long>{} : std::vector<long>{kCLErrorDenied});
  }
}

}  // namespace
}  // namespace dvz
