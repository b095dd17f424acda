#include "app/scenes.h"

#include <memory>

#include "app/login.h"
#include "core/view_controller.h"
#include "platform/ui/image.h"
#include "platform/ui/storyboard.h"
#include "screens/grading_results/grading_results_resources.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"

namespace dvz {

void registerApplicationScenes() {
  UIStoryboard::registerScene("Main", "firstStoryBoard", [] {
    return std::make_shared<ViewController>(ViewController::FromArchive{});
  });
  UIStoryboard::setInitialScene("Main", "firstStoryBoard");
  UIStoryboard::registerScene("Main", "loginStoryBoard", [] {
    return std::make_shared<login>(login::FromArchive{});
  });
  registerAutomaticTestResources();   // "automaticTestStoryboard", "AutomaticTestsView"
  registerGradingResultsResources();  // "gradingStoryboard", "resultStoryboard"
}

void registerApplicationImages() {
  static const char* const names[] = {"quellmarlog"};
  for (const char* name : names) UIImage::registerAssetName(name);
}

}  // namespace dvz
