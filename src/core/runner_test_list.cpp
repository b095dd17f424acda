// The run's phases: the parse of the station's list, the automatic phase on its own screen, the
// return from it, and the grading screen.
#include <algorithm>

#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "platform/dispatch/main_queue.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"

namespace dvz {
namespace {

// Does nothing when the storyboard yields no controller for `identifier`.
void presentScene(const std::string& identifier,
                  const std::shared_ptr<UIViewController>& presenter) {
  auto scene =
      UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(identifier);
  if (!scene) return;
  scene->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  presenter->presentViewController(scene, true);
}

NSAttributedString manualTestsOffer(double pointSize) {
  const auto black = UIColor::blackColor();
  NSAttributedString text("Tap ", {UIFont::systemFontOfSize(pointSize), black});
  text.appendAttributedString(
      NSAttributedString("Manual Tests", {UIFont::boldSystemFontOfSize(pointSize), black}));
  text.appendAttributedString(
      NSAttributedString(" to proceed.", {UIFont::systemFontOfSize(pointSize), black}));
  return text;
}

}  // namespace

// Only TestResult is cleared here. The three lists are appended to, so the size checks below count
// on their being empty on entry.
void ViewController::loadTestListAndStart(const std::string& list) {
  TestResult.clear();
  appendTestListTokens(list, AutoMaticTest, ManualTest, GradingList, liveCallNum);
  AutoMaticTest.push_back(listEndMarker);
  ManualTest.push_back(listEndMarker);
  // An empty list still gets both end markers, but it starts no phase and leaves the label and
  // button as they were.
  if (list.empty()) return;

  // The marker alone makes size 1, so 2 means at least one real test: "A_Wifi#M_GPS" gives
  // {"Wifi", "Not"} here. Automatic tests go first even when manual ones are waiting.
  if (AutoMaticTest.size() >= 2) {
    Manualbutton->hidden = true;
    Infolabel->setText("Automatic tests started\n\nPlease wait...");
    auto indicator = makeActivityIndicator(view());
    indicator->startAnimating();
    std::weak_ptr<ViewController> weak = self();
    // The block owns the indicator, so it is taken off the page even if the controller is gone by
    // then. The controller is held weakly, and in that case nothing is presented.
    dispatchAfter(milliseconds(1000), [weak, indicator] {
      indicator->stopAnimating();
      indicator->removeFromSuperview();
      dispatchAfter(milliseconds(100), [weak] {
        if (auto runner = weak.lock()) runner->presentAutomaticTests();
      });
    });
    return;
  }

  if (ManualTest.size() >= 2) {
    Manualbutton->hidden = false;
    Infolabel->setAttributedText(manualTestsOffer(Infolabel->font.pointSize()));
    return;
  }

  // No test at all: the run goes to grading as a finished manual phase does.
  Infolabel->setText("Devizevivod is completed.");
  Manualbutton->hidden = true;
  Manualbutton->removeFromSuperview();
  endManualPhase();
}

// Both lists are put into the shared controller before the scene is presented, so they are in
// place when the new screen loads.
void ViewController::presentAutomaticTests() {
  auto shared = sharedViewController();
  shared->AutoMaticTest = AutoMaticTest;
  shared->ManualTest = ManualTest;
  presentScene("automaticTestStoryboard", self());
  Infolabel->hidden = true;
}

// Each flag is cleared as it is taken, so a repeated call neither appends the shared results again
// nor presents grading a second time.
void ViewController::runHandBackChecks() {
  auto automatic = sharedAutomaticTestViewController();
  auto shared = sharedViewController();
  if (automatic->bPerformManualTest) {
    automatic->bPerformManualTest = false;
    TestResult.insert(TestResult.end(), shared->TestResult.begin(), shared->TestResult.end());
    Manualbutton->hidden = false;
    Infolabel->hidden = false;
    Infolabel->setAttributedText(*automaticTestsCompletedText());
  }
  if (automatic->bSkipManualTest) {
    automatic->bSkipManualTest = false;
    TestResult.insert(TestResult.end(), shared->TestResult.begin(), shared->TestResult.end());
    Manualbutton->removeFromSuperview();
    // The grading names must be in the shared controller before its screen is presented.
    shared->GradingList = GradingList;
    presentGrading();
  }
}

void ViewController::presentGrading() { presentGrading(self()); }

void ViewController::presentGrading(const std::shared_ptr<UIViewController>& presenter) {
  if (presenter) presentScene("gradingStoryboard", presenter);
}

// Keeps the records that begin with "A_" and drops the rest, so automatic results survive a
// retest. startNextTest() does not wait for the dismissal's animation, and indx is back at 0
// before it runs.
void ViewController::buttonActionRetestWithSender(UIButton&) {
  std::erase_if(TestResult, [](const std::string& record) { return record.rfind("A_", 0) != 0; });
  ResultViewController->dismissViewControllerAnimated(true);
  indx = 0;
  startNextTest();
}

}  // namespace dvz
