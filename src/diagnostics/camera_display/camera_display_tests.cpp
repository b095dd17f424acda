/*
 * Ties the names of the screen and camera tests to the ViewController methods that start them, and
 * registers the nib, image names and animation those tests use. No test runs here: each entry only
 * stores a function that receives the runner when the test is started. The names act as keys, so a
 * changed spelling breaks the link to the test.
 */
#include "diagnostics/camera_display/camera_display_tests.h"

#include "core/loading_animation.h"
#include "core/manual_test_registry.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/pinch_zoom_view.h"
#include "diagnostics/camera_display/touch_tests.h"
#include "platform/ui/image.h"

namespace dvz {

// The functions capture nothing and take the runner as an argument, so no entry depends on a
// particular ViewController being alive.
void registerCameraDisplayTests() {
  registerManualTestStart("Dead Pixel", [](ViewController& r) { r.startDeadPixelTest(); });
  registerManualTestStart("LCD Backlight", [](ViewController& r) { r.startLCDBacklightTest(); });
  registerManualTestStart("Pinch Zoom", [](ViewController& r) { r.startPinchZoomTest(); });
  registerManualTestStart("Screen Damage", [](ViewController& r) { r.startScreenDamageTest(); });
  registerPinchZoomNib();
  for (const char* image : {"DeadPixel", "unchecked_", "checked_"}) {
    UIImage::registerAssetName(image);
  }
  registerManualTestStart("Screen Touch", [](ViewController& r) { r.startScreenTouchTest(); });
  registerManualTestStart("Multitouch", [](ViewController& r) { r.startMultitouchTest(); });
  registerManualTestStart("Force Touch", [](ViewController& r) { r.startForceTouchTest(); });
  // The touch tests' pictures are listed in their own module, unlike the names registered directly
  // here.
  registerTouchTestImages();
  registerManualTestStart("Camera Front", [](ViewController& r) { r.startCameraFrontTest(); });
  registerManualTestStart("Camera Rear", [](ViewController& r) { r.startCameraRearTest(); });
  registerManualTestStart("Camera Macro", [](ViewController& r) { r.startCameraMacroTest(); });
  registerManualTestStart("Camera Ultrawide",
                          [](ViewController& r) { r.startCameraUltrawideTest(); });
  // The dimmed icons of the lenses a model does not have.
  for (const char* image : {"camera_macro", "ultrawide120"}) UIImage::registerAssetName(image);
  registerManualTestStart("Camera Front Video",
                          [](ViewController& r) { r.startCameraFrontVideoTest(); });
  registerManualTestStart("Camera Rear Video", [](ViewController& r) { r.startCameraRearVideoTest(); });
  // The same text as kName in the autofocus test, which uses it for its page title and host
  // messages; the two have to change together.
  registerManualTestStart("Camera Autofocus", [](ViewController& r) { r.startCameraAutofocusTest(); });
  registerManualTestStart("Flash Light", [](ViewController& r) { r.startFlashLightTest(); });
  // showAutofocusResult loads the two Autofocus pictures by these exact names, including the
  // capital P in one and the small f in the other.
  for (const char* image : {"flashlightoff", "flashlighton", "Autofocus_Pass", "Autofocus_fail"}) {
    UIImage::registerAssetName(image);
  }
  // The animation Autofocus shows once it has read a code.
  registerLoadingAnimation();
}

}  // namespace dvz
