#include "support/platform_reset.h"

#include "core/manual_test_registry.h"
#include "core/screen_constants.h"
#include "core/settings.h"
#include "core/run_state.h"
#include "platform/capture/capture_device.h"
#include "platform/device/device_info.h"
#include "platform/foundation/console.h"
#include "platform/foundation/notification_center.h"
#include "platform/location/location_manager.h"
#include "platform/media/audio_session.h"
#include "platform/device/ui_device.h"
#include "platform/foundation/file_manager.h"
#include "platform/motion/altimeter.h"
#include "platform/motion/motion_manager.h"
#include "platform/motion/sensor_recorder.h"
#include "platform/radios/telephony.h"
#include "platform/privacy/permission_prompts.h"
#include "platform/ui/uikit.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"
#include "diagnostics/sensors_radios/sensor_test_hooks.h"

namespace dvz {

void resetPlatform() {
  Console::setEcho(false);
  Console::clear();
  currentDeviceInfo() = DeviceInfo{};
  UIApplication::sharedApplication().resetForTesting();
  UIStoryboard::resetForTesting();
  UIImage::resetForTesting();
  UINib::resetForTesting();
  NSNotificationCenter::defaultCenter().reset();
  MPVolumeView::systemVolumeWriter() = nullptr;
  MPVolumeView::systemVolumeReader() = nullptr;
  resetServices();
}

void resetServices() {
  PermissionPrompts::resetForTesting();
  AVCaptureDevice::resetForTesting();
  AVAudioSession::resetForTesting();
  CLLocationManager::resetForTesting();
  CMSensorRecorder::resetForTesting();
  CMMotionManager::resetForTesting();
  CMAltimeter::resetForTesting();
  UIDevice::resetForTesting();
  NSFileManager::resetForTesting();
  CTTelephonyNetworkInfo::resetForTesting();
}

void resetPlatformAndApplication() {
  resetPlatform();
  resetDeviceConstantsForTesting();
  resetRunnerGlobalsForTesting();
  sensorTestHooks() = SensorTestHooks{};
  resetManualTestRegistryForTesting();
  resetSharedAutomaticTestViewControllerForTesting();
  appSettings() = AppSettings{};
  appSettings().hostLinkPort = 0;
}

}  // namespace dvz
