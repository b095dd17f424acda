#pragma once

#include <string>
#include <vector>

#include "platform/dispatch/clock.h"
#include "platform/radios/central_manager.h"

namespace dvz {

// The Bluetooth radio of the simulated device and the peripherals around it: set from the device
// profile and by the operator, never by the application, which reaches it only through
// CBCentralManager.
struct BluetoothHardware {
  bool lowEnergySupported = true;
  bool poweredOn = true;
  CBManagerAuthorization authorization = CBManagerAuthorization::AllowedAlways;
  // The names of the peripherals in range that advertise.
  std::vector<std::string> peripherals = {"Devezo Bench Beacon"};

  // What the application did (tests): managers made, scans started, and the power-alert option
  // of the last manager made (-1: not given).
  int managersCreated = 0;
  int scansStarted = 0;
  std::int64_t lastShowPowerAlert = -1;

  void keepRecorded(BluetoothHardware& live) {
    managersCreated = live.managersCreated;
    scansStarted = live.scansStarted;
    lastShowPowerAlert = live.lastShowPowerAlert;
  }

  // The state a manager reads from the radio as it is.
  CBManagerState reportedState() const;

  // A peripheral is discovered this long after the scan starts or it comes in range.
  static constexpr Duration kDiscoveryDelay = std::chrono::milliseconds(100);

  // The operator's changes: each reaches the live managers.
  static void setRadio(bool supported, bool poweredOn, CBManagerAuthorization authorization);
  static void setPeripherals(std::vector<std::string> names);
};

}  // namespace dvz
