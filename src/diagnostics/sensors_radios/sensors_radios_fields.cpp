// The first values of the sensor, radio, biometric and battery tests' fields of the runner.
#include "core/view_controller.h"
#include "platform/foundation/timer.h"
#include "platform/location/location_manager.h"
#include "platform/motion/motion_manager.h"
#include "platform/ui/uikit.h"

namespace dvz {

void ViewController::initSensorsRadiosFields() {
  gpsManager = std::make_shared<CLLocationManager>();
  timer = std::make_shared<NSTimer>();
  deviceMotionManager = std::make_shared<CMMotionManager>();
  CarrierKey = {"Carrier Name:",
                "VoIP calls status:",
                "Country Code (ISO 3166-1 alpha-2):",
                "Devezo country code:",
                "Devezo Network Codes in ITU region:",
                "Signal type:"};
}

}  // namespace dvz
