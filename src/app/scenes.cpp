/*
 * Fills the registries the application draws on after launch: scene factories, the manual tests'
 * start operations and image names. Scenes are registered as functions that make a new view
 * controller on each call, not as ready objects.
 */
#include "app/scenes.h"

#include <memory>

#include "app/login.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "platform/ui/image.h"
#include "platform/ui/storyboard.h"
#include "screens/grading_results/grading_results_resources.h"
#include "diagnostics/audio_buttons/audio_buttons_tests.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"
#include "diagnostics/camera_display/camera_display_tests.h"
#include "diagnostics/sensors_radios/sensors_radios_tests.h"

namespace dvz {

void registerApplicationScenes() {
  UIStoryboard::registerScene("Main", "firstStoryBoard", [] {
    return std::make_shared<ViewController>(ViewController::FromArchive{});
  });
  // The identifier must be one registered for "Main". The login screen instantiates the runner by
  // the same string, so a new name has to be changed there too.
  UIStoryboard::setInitialScene("Main", "firstStoryBoard");
  UIStoryboard::registerScene("Main", "loginStoryBoard", [] {
    return std::make_shared<login>(login::FromArchive{});
  });
  registerAutomaticTestResources();   // "automaticTestStoryboard", "AutomaticTestsView"
  registerGradingResultsResources();  // "gradingStoryboard", "resultStoryboard"
  // The manual tests: each folder registers the start operations of the tests it holds.
  registerCameraDisplayTests();
  registerAudioButtonsTests();
  registerSensorsRadiosTests();
}

void registerApplicationImages() {
  // The login screen loads its logo by this name.
  static const char* const names[] = {"quellmarlog"};
  for (const char* name : names) UIImage::registerAssetName(name);
}

}  // namespace dvz
