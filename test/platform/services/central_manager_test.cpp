// The Bluetooth central manager: its first state after creation, the radio's changes, and what a
// scan discovers, on the virtual clock.
#include "platform/radios/central_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/radios/bluetooth_hardware.h"
#include "services_fixture.h"

namespace dvz {
namespace {

// Records what the manager reports. The state is read back from the manager during the call, so
// the tests also check that `state()` is already up to date when the delegate hears of it.
class Central : public CBCentralManagerDelegate {
 public:
  void centralManagerDidUpdateState(CBCentralManager& central) override {
    states.push_back(central.state());
  }
  void centralManager_didDiscoverPeripheral_advertisementData_RSSI(
      CBCentralManager&, const CBPeripheral& peripheral, const CBAdvertisementData&,
      std::int64_t) override {
    // A peripheral without a name is recorded as "?", so it still counts as found.
    found.push_back(peripheral.name.value_or("?"));
  }
  std::vector<CBManagerState> states;
  std::vector<std::string> found;
};

class CentralManagerTest : public ServicesTest {
 protected:
  // The manager gets the delegate as a weak pointer, so the fixture's `central_` is what keeps it
  // alive. The power alert option is passed as 0 so that a test can check that it reaches the
  // radio.
  std::shared_ptr<CBCentralManager> makeManager() {
    return std::make_shared<CBCentralManager>(std::weak_ptr<CBCentralManagerDelegate>(central_),
                                              nullptr,
                                              CBCentralManagerOptions{
                                                  {CBCentralManagerOptionShowPowerAlertKey, 0}});
  }
  BluetoothHardware& radio() { return simulatedHardware<BluetoothHardware>(); }
  void advance(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  std::shared_ptr<Central> central_ = std::make_shared<Central>();
};

TEST_F(CentralManagerTest, ANewManagerReadsUnknownUntilItsFirstReport) {
  struct Case {
    const char* label;
    bool lowEnergy, poweredOn;
    CBManagerAuthorization authorization;
    CBManagerState state;
  };
  // The checks have an order: without low energy the state is Unsupported even when access is
  // denied, and a refused permission gives Unauthorized whether the radio is on or off. Power
  // decides only after both.
  const Case cases[] = {
      {"on", true, true, CBManagerAuthorization::AllowedAlways, CBManagerState::PoweredOn},
      {"off", true, false, CBManagerAuthorization::AllowedAlways, CBManagerState::PoweredOff},
      {"denied", true, true, CBManagerAuthorization::Denied, CBManagerState::Unauthorized},
      {"restricted", true, false, CBManagerAuthorization::Restricted,
       CBManagerState::Unauthorized},
      {"no low energy", false, true, CBManagerAuthorization::Denied, CBManagerState::Unsupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // One delegate serves all cases, so the states of the case before have to go first.
    central_->states.clear();
    radio().lowEnergySupported = c.lowEnergy;
    radio().poweredOn = c.poweredOn;
    radio().authorization = c.authorization;
    auto manager = makeManager();
    EXPECT_EQ(manager->state(), CBManagerState::Unknown);
    EXPECT_TRUE(central_->states.empty());
    // Advancing by 0 runs the tasks already due without moving the clock, which is enough for the
    // first report.
    advance(0);
    EXPECT_EQ(central_->states, std::vector<CBManagerState>{c.state});
    EXPECT_EQ(manager->state(), c.state);
    EXPECT_EQ(CBCentralManager::authorization(), c.authorization);
  }
  // The device is not reset between cases, so the count adds up to one manager for each of the
  // five.
  EXPECT_EQ(radio().managersCreated, 5);
  EXPECT_EQ(radio().lastShowPowerAlert, 0);
}

TEST_F(CentralManagerTest, EveryChangeIsReportedOnceAndAGoneManagerHearsNothing) {
  auto manager = makeManager();
  // A change before the first report: that report carries it.
  BluetoothHardware::setRadio(true, false, CBManagerAuthorization::AllowedAlways);
  advance(0);
  EXPECT_EQ(central_->states, std::vector<CBManagerState>{CBManagerState::PoweredOff});
  // This repeats the state already reported and must cause no report. Only the next change does,
  // so the list grows by PoweredOn alone.
  BluetoothHardware::setRadio(true, false, CBManagerAuthorization::AllowedAlways);
  BluetoothHardware::setRadio(true, true, CBManagerAuthorization::AllowedAlways);
  EXPECT_EQ(central_->states.size(), 1u) << "reports come in a task of their own";
  advance(0);
  EXPECT_EQ(central_->states,
            (std::vector<CBManagerState>{CBManagerState::PoweredOff, CBManagerState::PoweredOn}));
  // With the manager gone, the power-off below must leave the count at 2, although the delegate
  // itself is still alive.
  manager.reset();
  BluetoothHardware::setRadio(true, false, CBManagerAuthorization::AllowedAlways);
  advance(0);
  EXPECT_EQ(central_->states.size(), 2u);
}

TEST_F(CentralManagerTest, AScanDiscoversEachPeripheralInRangeOnceWhileItRuns) {
  radio().peripherals = {"Beacon", "Watch"};
  auto manager = makeManager();
  // Not on yet: the platform does not take the scan.
  manager->scanForPeripheralsWithServices(std::nullopt);
  EXPECT_FALSE(manager->isScanning());
  advance(0);
  manager->scanForPeripheralsWithServices(std::nullopt);
  EXPECT_TRUE(manager->isScanning());
  // Discovery takes 100 ms from the start of the scan: nothing at 99, both peripherals one
  // millisecond later.
  advance(99);
  EXPECT_TRUE(central_->found.empty());
  advance(1);
  EXPECT_EQ(central_->found, (std::vector<std::string>{"Beacon", "Watch"}));
  // One that comes in range later, once; one already found is not found again.
  BluetoothHardware::setPeripherals({"Beacon", "Watch", "Tag"});
  advance(100);
  EXPECT_EQ(central_->found, (std::vector<std::string>{"Beacon", "Watch", "Tag"}));
  // Stopped, or off: nothing more.
  manager->stopScan();
  BluetoothHardware::setPeripherals({"Other"});
  advance(200);
  manager->scanForPeripheralsWithServices(std::nullopt);
  // The scan was just taken and "Other" is in range, but power goes off before its 100 ms are
  // over. That ends the scan at once, without waiting for a report.
  BluetoothHardware::setRadio(true, false, CBManagerAuthorization::AllowedAlways);
  EXPECT_FALSE(manager->isScanning());
  advance(200);
  EXPECT_EQ(central_->found.size(), 3u);
  // The scan refused before the first report is not counted; the two taken while the radio was on
  // are.
  EXPECT_EQ(radio().scansStarted, 2);
  // A peripheral that leaves before it is discovered is not.
  BluetoothHardware::setRadio(true, true, CBManagerAuthorization::AllowedAlways);
  // Lets the report of the radio's return run before the next scan is asked for.
  advance(0);
  manager->scanForPeripheralsWithServices(std::nullopt);
  // "Other" was in range when this scan began, but leaves before the 100 ms are up, so the count
  // stays at 3.
  BluetoothHardware::setPeripherals({});
  advance(200);
  EXPECT_EQ(central_->found.size(), 3u);
}

}  // namespace
}  // namespace dvz
