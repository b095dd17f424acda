// Operations of the sensor, radio and biometric tests that the runner's return from the background
// calls. The tests themselves are not part of this build yet; until they are, these do nothing.
#include "core/view_controller.h"

namespace dvz {

void ViewController::startFingerprintSensorTest() {}
void ViewController::buttonActionwifi() {}
void ViewController::centralManagerDidUpdateState(CBCentralManager&) {}
void ViewController::recheckGPSOnForeground() {}
void ViewController::failGPSTest(const std::shared_ptr<UIView>&) {}

}  // namespace dvz
