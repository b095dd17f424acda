#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/manual_test_registry.h"
#include "core/view_controller.h"
#include "platform/ui/driver.h"
#include "support/app_fixture.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"

namespace dvz::apptest {

// Stands in for a scene of the storyboard that another part of the application provides.
class SceneStandIn : public UIViewController {};

// A launched device whose runner the test hands its list to, as the start-up chain would, with
// stand-in scenes for the automatic-tests and grading screens and stand-in manual tests.
class RunnerTest : public AppTest {
 protected:
  RunnerTest() { resetChainState(); }
  ~RunnerTest() override { resetChainState(); }

  static void resetChainState() {
    resetManualTestRegistryForTesting();
    resetSharedAutomaticTestViewControllerForTesting();
  }

  // Launches the application and calls loadTestListAndStart(list) on its runner at once.
  std::shared_ptr<ViewController> startRun(const std::string& list) {
    // A list in hand keeps the start screen away; the closed gate keeps the start-up chain from
    // handing it over a second time.
    receivedTestList() = list.empty() ? "#" : list;
    launch();
    launched_ = true;
    // Launch registered the real tests; the stand-ins asked for so far replace them now.
    for (auto& pending : pendingStandIns_) pending();
    pendingStandIns_.clear();
    registerScene("automaticTestStoryboard", automaticScreens);
    registerScene("gradingStoryboard", gradingScreens);
    runner = rootRunner();
    if (!runner) {
      ADD_FAILURE() << "no runner on screen after launch";
      return nullptr;
    }
    runner->applicationStatus = "TestListLoaded";
    runner->loadTestListAndStart(list);
    return runner;
  }

  // Takes the start of `row` away, as if its test were not built yet (after the launch, as
  // standIn does).
  void notBuilt(const std::string& row) {
    if (!launched_) {
      pendingStandIns_.push_back([this, row] { notBuilt(row); });
      return;
    }
    ASSERT_TRUE(registerManualTestStart(row, {}));
  }

  // A stand-in for the test of `row`: counts its starts, then runs `body` (by default it shows the
  // page titled with the row's name).
  // Asked for before launch, it takes effect once the launch has registered the real tests.
  void standIn(const std::string& row, std::function<void(ViewController&)> body = {}) {
    if (!launched_) {
      pendingStandIns_.push_back([this, row, body] { standIn(row, body); });
      return;
    }
    ASSERT_TRUE(registerManualTestStart(row, [this, row, body](ViewController& r) {
      ++starts[row];
      indxAtStart[row].push_back(r.indx);
      if (body) {
        body(r);
      } else {
        showPage(r, row);
      }
    }));
  }

  static void showPage(ViewController& r, const std::string& title) {
    r.titlelabelTest->setText(title);
    r.presentViewController(r.ManualViewController, true);
  }

  bool pageShown() const {
    return runner && runner->ManualViewController->presentingViewController();
  }

  std::shared_ptr<ViewController> runner;
  std::vector<std::shared_ptr<SceneStandIn>> automaticScreens;
  std::vector<std::shared_ptr<SceneStandIn>> gradingScreens;
  std::map<std::string, int> starts;
  std::map<std::string, std::vector<std::int64_t>> indxAtStart;

 private:
  bool launched_ = false;
  std::vector<std::function<void()>> pendingStandIns_;

  static void registerScene(const std::string& identifier,
                            std::vector<std::shared_ptr<SceneStandIn>>& made) {
    UIStoryboard::registerScene("Main", identifier, [&made] {
      made.push_back(std::make_shared<SceneStandIn>());
      return made.back();
    });
  }
};

}  // namespace dvz::apptest
