/*
 * Simulates a Bluetooth central manager on top of the simulated radio's settings. Managers enter a
 * registry by id when constructed and leave it when destroyed; posted tasks carry the id and look
 * the manager up again, so a task that outlives its manager does nothing. Operator changes come in
 * through setRadio() and setPeripherals(), which walk the registry. State changes reach the
 * delegate through notify(), while discoveries are called straight from their own delayed tasks.
 */
#include "platform/radios/central_manager.h"

#include <algorithm>
#include <functional>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/radios/bluetooth_hardware.h"

namespace dvz {
namespace {

BluetoothHardware& hardware() { return simulatedHardware<BluetoothHardware>(); }

// Live managers by id: a posted callback finds its manager here, or nothing once it is gone.
// Never destroyed, so that managers released at the process's exit still find it.
std::map<std::uint64_t, CBCentralManager*>& liveManagers() {
  static auto& managers = *new std::map<std::uint64_t, CBCentralManager*>;
  return managers;
}
// Ids are never reused, so a late task cannot reach a newer manager by mistake.
std::uint64_t nextManagerId = 1;

CBCentralManager* liveManager(std::uint64_t id) {
  auto it = liveManagers().find(id);
  return it == liveManagers().end() ? nullptr : it->second;
}

bool inRange(const std::string& name) {
  const auto& names = hardware().peripherals;
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

CBManagerState BluetoothHardware::reportedState() const {
  // The order decides which obstacle is reported: an unsupported radio hides a denial, and a
  // denial hides the power switch. NotDetermined does not block, so with the radio on it reads
  // PoweredOn.
  if (!lowEnergySupported) return CBManagerState::Unsupported;
  if (authorization == CBManagerAuthorization::Denied ||
      authorization == CBManagerAuthorization::Restricted) {
    return CBManagerState::Unauthorized;
  }
  return poweredOn ? CBManagerState::PoweredOn : CBManagerState::PoweredOff;
}

CBCentralManager::CBCentralManager(std::weak_ptr<CBCentralManagerDelegate> delegate,
                                   NSOperationQueuePtr, CBCentralManagerOptions options)
    : id_(nextManagerId++), delegate_(std::move(delegate)), options_(std::move(options)) {
  liveManagers()[id_] = this;
  BluetoothHardware& radio = hardware();
  ++radio.managersCreated;
  auto alert = options_.find(CBCentralManagerOptionShowPowerAlertKey);
  radio.lastShowPowerAlert = alert == options_.end() ? -1 : alert->second;
  // The first state, once the radio has answered.
  dispatchAsync([id = id_] {
    CBCentralManager* manager = liveManager(id);
    if (!manager) return;
    // From here on radioChanged() acts on this manager. The delegate hears in a further task, so
    // it may find a state newer than the one that caused the call.
    manager->reported_ = true;
    manager->state_ = hardware().reportedState();
    manager->notify([](CBCentralManagerDelegate& d, CBCentralManager& m) {
      d.centralManagerDidUpdateState(m);
    });
  });
}

CBCentralManager::~CBCentralManager() { liveManagers().erase(id_); }

CBManagerAuthorization CBCentralManager::authorization() { return hardware().authorization; }

void CBCentralManager::notify(
    std::function<void(CBCentralManagerDelegate&, CBCentralManager&)> call) {
  dispatchAsync([id = id_, call = std::move(call)] {
    CBCentralManager* manager = liveManager(id);
    if (!manager) return;
    if (auto delegate = manager->delegate_.lock()) call(*delegate, *manager);
  });
}

void CBCentralManager::scanForPeripheralsWithServices(
    const std::optional<std::vector<std::string>>&, const CBCentralManagerOptions&) {
  // The platform takes a scan only while the radio is on.
  if (state_ != CBManagerState::PoweredOn) return;
  ++hardware().scansStarted;
  scanning_ = true;
  // A new number makes the tasks of the previous scan stale. If scan 1 is stopped and scan 2
  // starts 50 ms later, scan 1's tasks still fire at 100 ms but see 2 and return; scan 2 reports
  // at 150 ms.
  ++scan_;
  discovered_.clear();
  discoverInRange();
}

void CBCentralManager::stopScan() { scanning_ = false; }

void CBCentralManager::discoverInRange() {
  for (const std::string& name : hardware().peripherals) {
    dispatchAfter(BluetoothHardware::kDiscoveryDelay, [id = id_, scan = scan_, name] {
      CBCentralManager* manager = liveManager(id);
      // Everything is checked again on firing, since the scan may have stopped or the peripheral
      // left during the delay.
      if (!manager || !manager->scanning_ || manager->scan_ != scan || !inRange(name)) return;
      auto& seen = manager->discovered_;
      // setPeripherals() schedules the whole list again during a scan, so names already reported
      // in this scan come back here and are dropped.
      if (std::find(seen.begin(), seen.end(), name) != seen.end()) return;
      seen.push_back(name);
      if (auto delegate = manager->delegate_.lock()) {
        delegate->centralManager_didDiscoverPeripheral_advertisementData_RSSI(
            *manager, CBPeripheral{"peripheral-" + name, name},
            {{"kCBAdvDataLocalName", name}}, -60);
      }
    });
  }
}

void CBCentralManager::radioChanged() {
  // Before the first report, that report carries the radio's latest state.
  if (!reported_) return;
  const CBManagerState now = hardware().reportedState();
  if (now == state_) return;
  state_ = now;
  // Losing the radio ends the scan for good: when it comes back on, the application must start a
  // new one.
  if (now != CBManagerState::PoweredOn) scanning_ = false;
  notify([](CBCentralManagerDelegate& d, CBCentralManager& m) { d.centralManagerDidUpdateState(m); });
}

void BluetoothHardware::setRadio(bool supported, bool on, CBManagerAuthorization allowed) {
  BluetoothHardware& radio = hardware();
  radio.lowEnergySupported = supported;
  radio.poweredOn = on;
  radio.authorization = allowed;
  // radioChanged() only posts delegate calls, so no delegate can create or destroy a manager while
  // this loop walks the map.
  for (const auto& [id, manager] : liveManagers()) manager->radioChanged();
}

void BluetoothHardware::setPeripherals(std::vector<std::string> names) {
  hardware().peripherals = std::move(names);
  for (const auto& [id, manager] : liveManagers()) {
    if (manager->scanning_) manager->discoverInRange();
  }
}

}  // namespace dvz
