#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/driver.h"
#include "platform/ui/storyboard.h"
#include "screens/grading_results/grading_results_resources.h"
#include "screens/grading_results/grading_vc.h"
#include "screens/grading_results/result_vc.h"
#include "support/app_fixture.h"
#include "core/view_controller.h"

namespace dvz::apptest {

// The grading and results screens on a virtual-time device, presented from a plain root screen
// (they need nothing of the runner but the shared runner's lists), with the host link listening.
class GradingResultsTest : public AppTest {
 protected:
  GradingResultsTest() {
    registerGradingResultsResources();
    window_->setRootViewController(root_);
    window_->makeKeyAndVisible();
    sharedPTManager()->listenForHost(0);
    queue_.runUntilIdle();
  }

  // modelName() gives an identifier the model table does not know unchanged.
  static void useModel(const std::string& model) {
    currentDeviceInfo().machine = model;
    resetDeviceConstantsForTesting();
  }

  template <class Screen>
  std::shared_ptr<Screen> present(const std::string& scene) {
    auto screen = std::dynamic_pointer_cast<Screen>(
        UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(scene));
    screen->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
    root_->presentViewController(screen, true);
    advanceMs(kUITransitionDuration.count() / 1000);
    return screen;
  }

  std::shared_ptr<GradingVC> presentGrading(std::vector<std::string> gradingList) {
    sharedViewController()->GradingList = std::move(gradingList);
    return present<GradingVC>(kGradingScene);
  }

  std::shared_ptr<ResultVC> presentResults(std::vector<std::string> records) {
    sharedViewController()->TestResult = std::move(records);
    return present<ResultVC>(kResultScene);
  }

  const std::shared_ptr<UIViewController> root_ = std::make_shared<UIViewController>();
  const std::shared_ptr<UIWindow> window_ = std::make_shared<UIWindow>();
};

}  // namespace dvz::apptest
