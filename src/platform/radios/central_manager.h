#pragma once

namespace dvz {

class CBCentralManager;

class CBCentralManagerDelegate {
 public:
  virtual ~CBCentralManagerDelegate() = default;
  virtual void centralManagerDidUpdateState(CBCentralManager& central) = 0;
};

// CBCentralManager: the Bluetooth central role.
class CBCentralManager {
 public:
  virtual ~CBCentralManager() = default;
};

}  // namespace dvz
