// The runner's return from the background, checked against the manual-test page's title.
#include <gtest/gtest.h>
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/key_views.h"

#include <algorithm>

#include "platform/device/simulated_device.h"
#include "platform/location/location_hardware.h"
#include "platform/media/audio_hardware.h"
#include "platform/radios/central_manager.h"
#include "platform/ui/driver.h"
#include "support/app_fixture.h"

namespace dvz {
namespace {

using apptest::AppTest;

// Sends a running ViewController to the background and back, and checks that its reaction depends
// on the title, and for some tests the description, of the manual-test page. The fixture makes the
// runner the root of a key window and launches the application, so each test starts from a settled
// screen. A test then puts texts on the page with showPage, makes the trip and reads the page, the
// alerts, the console or the simulated hardware. The clock is simulated, so delayed reactions show
// up after advanceMs.
class RunnerBackgroundTest : public AppTest {
 protected:
  RunnerBackgroundTest() {
    // A runner started from the start screen: no progress bar, no list to parse.
    skipStartupProgress() = true;
    registerApplicationResources();
    auto& application = UIApplication::sharedApplication();
    application.setDelegate(std::make_shared<UIApplicationDelegate>());
    runner_ = std::make_shared<ViewController>(ViewController::FromArchive{});
    window_ = std::make_shared<UIWindow>();
    window_->setRootViewController(runner_);
    window_->makeKeyAndVisible();
    application.launch();
    // Lets work that the launch has scheduled run out, so it can't mix with what a test sets off.
    advanceMs(500);
  }

  // The manual-test page on screen with a test's title and description.
  void showPage(const std::string& title, const std::string& description) {
    // The texts are written after the page is up, so they replace anything that showing it may
    // have put there. A failed ASSERT here leaves this helper but not the calling test, which
    // would go on with the old texts.
    runner_->ManualViewController->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
    runner_->presentViewController(runner_->ManualViewController, false);
    advanceMs(10);
    ASSERT_EQ(runner_->presentedViewController(), runner_->ManualViewController);
    runner_->titlelabelTest->setText(title);
    runner_->discriptionLabel->setText(description);
  }

  void tripToBackground() {
    auto& application = UIApplication::sharedApplication();
    ASSERT_TRUE(application.moveToBackground());
    ASSERT_TRUE(application.moveToForeground());
  }

  std::vector<std::string> runnerLines() const {
    std::vector<std::string> lines;
    for (const auto& line : Console::lines()) {
      if (line.rfind("App", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  std::shared_ptr<ViewController> runner_;
  std::shared_ptr<UIWindow> window_;
};

TEST_F(RunnerBackgroundTest, LiveCallAsksOnceWhetherTheCallWorked) {
  sharedPTManager()->listenForHost(0);
  // The station's greeting is read off first, so the next message taken from it is the verdict
  // sent after "Yes".
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_EQ(nextMessage(*station), getAllTestsMessage);
  runner_->ManualTest = {"Live Call@12345678", "Unknown", "Not"};
  runner_->indx = 1;
  runner_->liveCallNum = "12345678";
  showPage("Live Call", "Tap on Call to dial the number.");
  runner_->beginAttempt();
  // Cleared just before the trip, so the search for "Attempt to present" further down sees lines
  // from the return alone.
  Console::clear();
  tripToBackground();
  advanceMs(400);

  // The page has to be gone before the question comes up. UIKit logs "Attempt to present" when it
  // refuses a presentation, for example over a screen that is leaving, so such a line would mean
  // the two steps collided.
  EXPECT_EQ(runner_->ManualViewController->presentingViewController(), nullptr);
  auto alert = topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title, "Live Call");
  EXPECT_EQ(alert->message, "Are you able to make a call?");
  for (const auto& line : Console::lines()) EXPECT_EQ(line.find("Attempt to present"), std::string::npos) << line;

  ASSERT_TRUE(tapAlertAction("Yes"));
  EXPECT_EQ(nextMessage(*station), "*%Hello#Live Call#pass#%*");
  // The row is "Live Call@12345678", but message and record carry the bare name without the
  // number.
  EXPECT_EQ(runner_->TestResult, std::vector<std::string>{"M_Live Call#Pass"});
}

TEST_F(RunnerBackgroundTest, BecomingActiveWithoutTheBackgroundStillAsksTheLiveCallQuestion) {
  showPage("Live Call", "Tap on Call to dial the number.");
  runner_->beginAttempt();
  // An interruption makes the application inactive and active again with no background in between,
  // and the question must come all the same.
  ASSERT_TRUE(UIApplication::sharedApplication().interrupt());
  advanceMs(400);
  auto alert = topAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message, "Are you able to make a call?");
}

TEST_F(RunnerBackgroundTest, OtherTestsAreCheckedByTheirExactTitle) {
  // What the return did shows on the page: the fingerprint test starting again (this phone has
  // Face ID), or the Bluetooth state handler starting its scan.
  struct Case {
    const char* label;
    std::string title;
    std::string description;
    // Runs after the attempt has begun and before the trip; null leaves the runner as the loop
    // reset it.
    std::function<void(ViewController&)> setUp;
    std::string titleAfter;
    std::string descriptionAfter;
  };
  // The waiting texts decide the case: a page still showing its own one is left alone, while
  // another description, even an empty one, makes the test start again.
  const std::string fingerprintWaiting =
      "Please put the finger on fingerprint sensor which is saved, to the device.";
  const std::string faceWaiting =
      "Please show the face id to the front camera, which is saved to the device.";
  const std::string scanning =
      "Scanning Bluetooth... \n\nDevice should be in trusted bluetooth range.";
  // A manager whose first state has come in while the handler was armed but not yet acting.
  const auto managerArmed = [this](ViewController& r) {
    r.bluetoothManager = std::make_shared<CBCentralManager>(
        std::weak_ptr<CBCentralManagerDelegate>(runner_), nullptr);
    // Set before the clock moves, because the manager's first state arrives during the next 10 ms
    // and must find the flag on.
    r.bluetoothDone = true;
    advanceMs(10);
  };
  const Case cases[] = {
      {"the list name WiFi does nothing", "WiFi", "", nullptr, "WiFi", ""},
      {"fingerprint still waiting is left alone", "Fingerprint Sensor", fingerprintWaiting,
       nullptr, "Fingerprint Sensor", fingerprintWaiting},
      {"fingerprint after settings starts again", "Fingerprint Sensor", "No fingerprint enrolled.",
       nullptr, "Face ID", "Checking Face ID..."},
      {"Face ID still waiting is left alone", "Face ID", faceWaiting, nullptr, "Face ID",
       faceWaiting},
      {"Face ID after settings starts again", "Face ID", "", nullptr, "Face ID",
       "Checking Face ID..."},
      {"Bluetooth looks at the state again", "Bluetooth", "", managerArmed, "Bluetooth", scanning},
      {"Bluetooth with its settings alert up", "Bluetooth", "",
       [managerArmed](ViewController& r) {
         managerArmed(r);
         // The manager is armed just as in the case before; this flag alone keeps the scan from
         // starting, so the description stays empty.
         r.bSettingSkipDialog = true;
       },
       "Bluetooth", ""},
      {"Bluetooth without a manager", "Bluetooth", "", nullptr, "Bluetooth", ""},
      {"Live Call without Tap on Call", "Live Call", "Calling...", nullptr, "Live Call",
       "Calling..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one runner. Without this reset the manager armed by an earlier case would
    // still be there for "Bluetooth without a manager".
    runner_->bluetoothManager.reset();
    runner_->bSettingSkipDialog = false;
    runner_->TestStart = false;
    runner_->bluetoothDone = false;
    showPage(c.title, c.description);
    runner_->beginAttempt();
    if (c.setUp) c.setUp(*runner_);
    tripToBackground();
    // Read before the test moves the clock, so a restart has to happen during the return itself.
    // The 400 ms that follow would bring up a Live Call question, and none may come.
    EXPECT_EQ(runner_->titlelabelTest->text(), c.titleAfter);
    EXPECT_EQ(runner_->discriptionLabel->text(), c.descriptionAfter);
    advanceMs(400);
    EXPECT_FALSE(runner_->viewWillDisappear);
    EXPECT_EQ(topAlert(), nullptr);
    // Taken down so that the next case can present the same page controller again.
    runner_->ManualViewController->dismissViewControllerAnimated(false);
    advanceMs(10);
  }
}

TEST_F(RunnerBackgroundTest, VolumeKeysReactivatesTheSessionAndReportsAFailure) {
  showPage("Volume Keys", "Press the volume keys.");
  // Makes the next activation fail; the error's description must then reach the console.
  simulatedHardware<AudioHardware>().activateError = NSError{"NSOSStatusErrorDomain", 561015905,
                                                     "The session could not be activated."};
  Console::clear();
  tripToBackground();
  EXPECT_TRUE(Console::contains("The session could not be activated."));
  EXPECT_FALSE(runner_->viewWillDisappear);

  // A hidden key view means the test is not on the page: nothing is activated.
  runner_->volumeCenterView->hidden = true;
  // The first trip left its activation in this list, so it is emptied to make the final check
  // speak for the second trip alone.
  simulatedHardware<AudioHardware>().calls.clear();
  tripToBackground();
  EXPECT_TRUE(simulatedHardware<AudioHardware>().calls.empty());
}

TEST_F(RunnerBackgroundTest, ReturnsDoNothingWhileThePageIsNotShown) {
  struct Case {
    const char* label;
    bool gradingScreen;
  };
  for (const auto& c : {Case{"no page", false}, Case{"grading screen", true}}) {
    SCOPED_TRACE(c.label);
    // The title and description a finished test left behind.
    runner_->titlelabelTest->setText("GPS");
    // This text would bring up the question on a Live Call page, so it shows that leftovers alone
    // set nothing off.
    runner_->discriptionLabel->setText("Tap on Call");
    std::shared_ptr<UIViewController> grading;
    if (c.gradingScreen) {
      // A plain controller in place of the manual-test page: something is presented, but not the
      // page that the return looks for.
      grading = std::make_shared<UIViewController>();
      grading->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
      runner_->presentViewController(grading, false);
      advanceMs(10);
    }
    // A GPS check started by the leftover title would find location off and could not pass
    // unnoticed as a success.
    simulatedHardware<LocationHardware>().locationServicesEnabled = false;
    tripToBackground();
    advanceMs(400);
    EXPECT_EQ(runner_->titlelabelTest->text(), "GPS");
    EXPECT_EQ(runner_->discriptionLabel->text(), "Tap on Call");
    EXPECT_FALSE(runner_->viewWillDisappear);
    EXPECT_EQ(topAlert(), nullptr);
    if (grading) {
      grading->dismissViewControllerAnimated(false);
      advanceMs(10);
    }
  }
}

}  // namespace
}  // namespace dvz
