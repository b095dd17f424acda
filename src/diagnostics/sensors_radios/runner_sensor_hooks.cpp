// Operations of the sensor, radio and biometric tests that the runner's return from the background
// calls; they run the stand-ins of SensorTestHooks, if any.
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "diagnostics/sensors_radios/sensor_test_hooks.h"

namespace dvz {

SensorTestHooks& sensorTestHooks() {
  static SensorTestHooks hooks;
  return hooks;
}

void ViewController::startFingerprintSensorTest() {
  if (sensorTestHooks().startFingerprintSensorTest) sensorTestHooks().startFingerprintSensorTest(*this);
}

void ViewController::centralManagerDidUpdateState(CBCentralManager&) {
  if (sensorTestHooks().centralManagerDidUpdateState) {
    sensorTestHooks().centralManagerDidUpdateState(*this);
  }
}

}  // namespace dvz
