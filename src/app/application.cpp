/*
 * Registers the scenes and images before launching, so that the storyboard named "Main" already
 * has its scenes when the application starts from it.
 */
#include "app/application.h"

#include <memory>

#include "app/app_delegate.h"
#include "app/scenes.h"
#include "platform/media/system_volume.h"
#include "platform/ui/application.h"

namespace dvz {

void registerApplicationResources() {
  installSystemVolumeBridge();
  registerApplicationScenes();
  registerApplicationImages();
}

void launchApplication() {
  registerApplicationResources();
  auto& application = UIApplication::sharedApplication();
  application.setDelegate(std::make_shared<AppDelegate>());
  application.setMainStoryboardName("Main");
  application.launch();
}

}  // namespace dvz
