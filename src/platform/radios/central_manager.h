#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/operation_queue.h"

namespace dvz {

// The central manager's states, as the platform numbers them.
enum class CBManagerState : std::int64_t {
  Unknown = 0,
  Resetting = 1,
  Unsupported = 2,
  Unauthorized = 3,
  PoweredOff = 4,
  PoweredOn = 5,
};

// Whether the user lets this application use Bluetooth.
enum class CBManagerAuthorization : std::int64_t {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AllowedAlways = 3,
};

// The initialiser's option that says whether the system warns the user when Bluetooth is off.
inline const std::string CBCentralManagerOptionShowPowerAlertKey =
    "kCBInitOptionShowPowerAlert";
using CBCentralManagerOptions = std::map<std::string, std::int64_t>;

// A peripheral that advertised: its advertised name, if any.
struct CBPeripheral {
  std::string identifier;
  std::optional<std::string> name;
};
using CBAdvertisementData = std::map<std::string, std::string>;

class CBCentralManager;

// Told of the manager's state and of the peripherals a scan discovers, on the manager's queue
// (here: each in a main-queue task of its own, never inside the call that caused it).
class CBCentralManagerDelegate {
 public:
  virtual ~CBCentralManagerDelegate() = default;
  virtual void centralManagerDidUpdateState(CBCentralManager& central) = 0;
  virtual void centralManager_didDiscoverPeripheral_advertisementData_RSSI(
      CBCentralManager& central, const CBPeripheral& peripheral,
      const CBAdvertisementData& advertisementData, std::int64_t RSSI) {
    (void)central, (void)peripheral, (void)advertisementData, (void)RSSI;
  }
};

// CBCentralManager: the Bluetooth central role. A new manager reads Unknown; its first state comes
// to the delegate in a later task, and every change of the radio's state after that likewise.
// A scan, while the radio is on, discovers each advertising peripheral in range once, a moment
// after the scan starts or the peripheral comes in range; a stopped scan, a radio that goes off
// and a manager that is gone discover nothing more. The delegate is held weakly.
class CBCentralManager : public std::enable_shared_from_this<CBCentralManager> {
 public:
  // `queue`: where the delegate is called; none: the main queue.
  CBCentralManager(std::weak_ptr<CBCentralManagerDelegate> delegate, NSOperationQueuePtr queue,
                   CBCentralManagerOptions options = {});
  ~CBCentralManager();
  CBCentralManager(const CBCentralManager&) = delete;
  CBCentralManager& operator=(const CBCentralManager&) = delete;

  CBManagerState state() const { return state_; }
  // The application's Bluetooth authorisation (systems 13 and later).
  static CBManagerAuthorization authorization();

  // No services: every advertising peripheral. The options are taken as given.
  void scanForPeripheralsWithServices(const std::optional<std::vector<std::string>>& services,
                                      const CBCentralManagerOptions& options = {});
  void stopScan();
  bool isScanning() const { return scanning_; }

  const CBCentralManagerOptions& options() const { return options_; }

 private:
  friend struct BluetoothHardware;  // the radio's changes reach the managers
  void radioChanged();
  void discoverInRange();
  void notify(std::function<void(CBCentralManagerDelegate&, CBCentralManager&)> call);

  std::uint64_t id_;
  std::weak_ptr<CBCentralManagerDelegate> delegate_;
  CBCentralManagerOptions options_;
  CBManagerState state_ = CBManagerState::Unknown;
  bool reported_ = false;
  bool scanning_ = false;
  std::uint64_t scan_ = 0;  // counts scans: discoveries belong to the scan that asked
  std::vector<std::string> discovered_;  // in this scan
};

}  // namespace dvz
