/*
 * Puts process-wide state back to its starting values, so that a test does not begin with what
 * another left. The three functions nest: resetPlatformAndApplication() begins with
 * resetPlatform(), which ends with resetDevice(). A new process-wide value therefore belongs in
 * the narrowest of them that covers it.
 */
#include "support/platform_reset.h"

#include "core/manual_test_registry.h"
#include "core/run_state.h"
#include "core/screen_constants.h"
#include "core/settings.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/device/ui_device.h"
#include "platform/dispatch/background_queue.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/console.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/notification_center.h"
#include "platform/media/audio_session.h"
#include "platform/media/silent_switch_detector.h"
#include "platform/privacy/permission_prompts.h"
#include "platform/ui/uikit.h"

namespace dvz {

void resetPlatform() {
  Console::setEcho(false);
  Console::setRecording(true);
  Console::clear();
  currentDeviceInfo() = DeviceInfo{};
  UIApplication::sharedApplication().resetForTesting();
  UIStoryboard::resetForTesting();
  UIImage::resetForTesting();
  UINib::resetForTesting();
  NSNotificationCenter::defaultCenter().reset();
  // These accessors give access to the stored hooks themselves, so assigning null drops whatever a
  // test had put there.
  MPVolumeView::systemVolumeWriter() = nullptr;
  MPVolumeView::systemVolumeReader() = nullptr;
  MPVolumeView::sliderPresent() = nullptr;
  resetDevice();
}

void resetDevice() {
  // A load still running belongs to the run before.
  BackgroundQueue::global().shutDown();
  // A fresh value is assigned into the current device, so a fixture's own device stays the
  // installed one and loses only its settings.
  SimulatedDevice::current() = SimulatedDevice{};
  // What the services hold beyond the hardware.
  NSBundle::mainBundle().resetForTesting();
  PermissionPrompts::resetForTesting();
  AVAudioSession::resetForTesting();
  SilentSwitchDetector::resetForTesting();
  UIDevice::resetForTesting();
  NSFileManager::resetForTesting();
}

void resetPlatformAndApplication() {
  resetPlatform();
  resetDeviceConstantsForTesting();
  resetRunnerGlobalsForTesting();
  resetManualTestRegistryForTesting();
  resetSharedAutomaticTestViewControllerForTesting();
  appSettings() = AppSettings{};
  // This must follow the assignment above, which would put the default port back. Port 0 has the
  // system pick a free one.
  appSettings().hostLinkPort = 0;
}

}  // namespace dvz
