#pragma once

namespace dvz {

// Told of a Bluetooth peripheral's services and characteristics.
// Every operation is optional: an adopter overrides those it handles.
class CBPeripheralDelegate {
 public:
  virtual ~CBPeripheralDelegate() = default;
};

}  // namespace dvz
