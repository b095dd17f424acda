#include "diagnostics/sensors_radios/sensors_radios_tests.h"

#include "core/loading_animation.h"
#include "core/manual_test_registry.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/battery_drain_vc.h"
#include "diagnostics/sensors_radios/carrier_signal_table_view_cell.h"
#include "platform/ui/image.h"

namespace dvz {

void registerSensorsRadiosTests() {
  registerManualTestStart("GPS", [](ViewController& r) { r.startGPSTest(); });
  registerManualTestStart("WiFi", [](ViewController& r) { r.startWiFiTest(); });
  registerManualTestStart("Carrier Signal", [](ViewController& r) { r.startCarrierSignalTest(); });
  registerManualTestStart("Auto Rotation", [](ViewController& r) { r.startAutoRotationTest(); });
  registerManualTestStart("Proximity Sensor",
                          [](ViewController& r) { r.startProximitySensorTest(); });
  registerManualTestStart("Light Sensor", [](ViewController& r) { r.startLightSensorTest(); });
  registerManualTestStart("NFC", [](ViewController& r) { r.startNFCTest(); });
  registerManualTestStart("Battery Drain", [](ViewController& r) { r.startBatteryDrainTest(); });
  registerManualTestStart("Bluetooth", [](ViewController& r) { r.startBluetoothTest(); });
  registerManualTestStart("Fingerprint Sensor",
                          [](ViewController& r) { r.startFingerprintSensorTest(); });
  registerManualTestStart("Live Call", [](ViewController& r) { r.startLiveCallTest(); });
  registerCarrierSignalTableViewCellNib();
  registerBatteryDrainScene();
  for (const char* image :
       {"wifi", "wifi_pass", "arrow_up", "proximity", "proximity_Sensor", "Proximity_Sensorpass",
        "Proximity_Sensorfail", "light_sensor_pass", "light_sensor_fail", "NFC_icon", "NFC_pass",
        "NFC_fail", "GPS", "crop", "GPS_Pass", "GPS_Fail", "gps_PermisionDenied", "Bluetooth_120",
        "Bluetooth_120_Pass", "Bluetooth_120_Fail", "fingerprint", "fingerprint_pass",
        "fingerprint_fail", "face_id_pass", "face_id_fail", "Live_call"}) {
    UIImage::registerAssetName(image);
  }
  registerLoadingAnimation();
}

}  // namespace dvz
