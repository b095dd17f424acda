/*
 * Takes an application through launch, background, foreground, interruption, opened URLs and exit,
 * and checks who is told and in what order. The delegate, the view controllers and the
 * notification observers write to one log, so a single list shows how their calls interleave. Some
 * effects, such as viewDidAppear and the completion of openURL, wait on the main queue and appear
 * only when the test runs it. Calling takeLog between steps limits each expectation to the step
 * just made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/device/simulated_device.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/url_opening_hardware.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes each callback to a log that it does not own, so the log must outlive any callback.
class RecordingDelegate : public UIApplicationDelegate {
 public:
  explicit RecordingDelegate(Log* log) : log_(log) {}
  bool application_didFinishLaunchingWithOptions(UIApplication&,
                                                 const UIApplicationLaunchOptions&) override {
    // The suffix shows that launch had already made the window when it called the delegate.
    log_->push_back(std::string("delegate.didFinishLaunching") + (window ? " (with window)" : ""));
    return true;
  }
  void applicationDidBecomeActive(UIApplication&) override { note("didBecomeActive"); }
  void applicationWillResignActive(UIApplication&) override { note("willResignActive"); }
  void applicationDidEnterBackground(UIApplication&) override { note("didEnterBackground"); }
  void applicationWillEnterForeground(UIApplication&) override { note("willEnterForeground"); }
  void applicationWillTerminate(UIApplication&) override { note("willTerminate"); }

 private:
  void note(const std::string& e) { log_->push_back("delegate." + e); }
  Log* log_;
};

class UIApplicationTest : public UITest {
 protected:
  UIApplication& app = UIApplication::sharedApplication();
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>(&log_);
  // Serves only as the identity under which the observers are registered; the number itself is not
  // read.
  std::shared_ptr<int> observer = std::make_shared<int>(0);
  // Stays null until the storyboard builds the scene, which lets a test tell whether the
  // storyboard was used.
  std::shared_ptr<RecordingController> first;

  UIApplicationTest() {
    // The factory runs when a scene is instantiated, not here, and each run replaces first with a
    // new controller.
    UIStoryboard::registerScene("Main", "firstStoryBoard", [this] {
      first = controller("root");
      return first;
    });
    UIStoryboard::setInitialScene("Main", "firstStoryBoard");
    app.setDelegate(delegate);
    app.setMainStoryboardName("Main");
    for (const auto* name :
         {&UIApplicationDidBecomeActiveNotification, &UIApplicationWillResignActiveNotification,
          &UIApplicationDidEnterBackgroundNotification,
          &UIApplicationWillEnterForegroundNotification, &UIApplicationWillTerminateNotification}) {
      NSNotificationCenter::defaultCenter().addObserver(
          observer, *name, [this](const NSNotification& n) {
            EXPECT_EQ(n.object, &app);
            // Cuts the 13 characters of "UIApplication", so
            // UIApplicationDidBecomeActiveNotification is logged as
            // "note.DidBecomeActiveNotification".
            log_.push_back("note." + n.name.substr(std::string("UIApplication").size()));
          });
    }
  }
};

TEST_F(UIApplicationTest, LaunchShowsTheInitialSceneBetweenFinishLaunchingAndBecomeActive) {
  EXPECT_TRUE(app.launch());
  ASSERT_TRUE(delegate->window);
  EXPECT_EQ(delegate->window->rootViewController(), first);
  EXPECT_EQ(app.keyWindow(), delegate->window);
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
  // All of this happens inside launch(). viewDidAppear is missing because it is still waiting on
  // the queue, which runs only below.
  EXPECT_THAT(takeLog(),
              ElementsAre("delegate.didFinishLaunching (with window)", "root.viewDidLoad",
                          "root.viewWillAppear", "root.viewDidLayoutSubviews",
                          "delegate.didBecomeActive", "note.DidBecomeActiveNotification"));
  queue_.runUntilIdle();
  EXPECT_THAT(takeLog(), ElementsAre("root.viewDidAppear"));
  EXPECT_FALSE(app.launch());  // once per process
}

TEST_F(UIApplicationTest, TransitionsCallTheDelegateThenPostTheNotification) {
  app.launch();
  queue_.runUntilIdle();
  takeLog();

  EXPECT_TRUE(app.moveToBackground());
  EXPECT_EQ(app.applicationState(), UIApplicationState::Background);
  EXPECT_THAT(takeLog(),
              ElementsAre("delegate.willResignActive", "note.WillResignActiveNotification",
                          "delegate.didEnterBackground", "note.DidEnterBackgroundNotification"));
  // A move to the state the application is already in returns false. The foreground list below
  // starts with willEnterForeground, so the refused call left nothing in the log.
  EXPECT_FALSE(app.moveToBackground());

  EXPECT_TRUE(app.moveToForeground());
  EXPECT_THAT(takeLog(),
              ElementsAre("delegate.willEnterForeground", "note.WillEnterForegroundNotification",
                          "delegate.didBecomeActive", "note.DidBecomeActiveNotification"));
  EXPECT_FALSE(app.moveToForeground());
  EXPECT_FALSE(app.becomeActive());

  // An interruption takes the application out of the active state and straight back, without the
  // background and foreground calls.
  EXPECT_TRUE(app.interrupt());
  EXPECT_THAT(takeLog(),
              ElementsAre("delegate.willResignActive", "note.WillResignActiveNotification",
                          "delegate.didBecomeActive", "note.DidBecomeActiveNotification"));
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
}

TEST_F(UIApplicationTest, TerminateTellsTheDelegateAndEndsTheRunLoopWithTheStatus) {
  app.launch();
  queue_.runUntilIdle();
  takeLog();
  std::vector<int> hook;
  app.setExitHook([&](int status) { hook.push_back(status); });

  bool ranAfter = false;
  // Both tasks are queued before the loop starts, so the second is already waiting when the first
  // one terminates. It stays unrun because the loop checks for the quit request between tasks.
  queue_.async([&] { app.terminate(3); });
  queue_.async([&] { ranAfter = true; });
  queue_.run();
  EXPECT_FALSE(ranAfter);  // the loop stopped right after the task that terminated
  EXPECT_THAT(takeLog(), ElementsAre("delegate.willTerminate", "note.WillTerminateNotification"));
  EXPECT_EQ(app.exitStatus(), 3);
  EXPECT_THAT(hook, ElementsAre(3));

  // The first exit status wins: a later exit with 0 leaves the 3 in place.
  app.exitProcess(0);  // the process ends once
  EXPECT_EQ(app.exitStatus(), 3);
}

TEST_F(UIApplicationTest, ExitProcessEndsWithoutAnyCallback) {
  app.launch();
  takeLog();
  // Unlike terminate(), this tells neither the delegate nor the observers; it sets the status and
  // asks the queue to quit.
  app.exitProcess(0);
  EXPECT_EQ(app.exitStatus(), 0);
  EXPECT_TRUE(queue_.quitRequested());
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(UIApplicationTest, AnOpenedURLsPageComesToTheFrontUntilTheApplicationReturns) {
  app.launch();
  queue_.runUntilIdle();
  takeLog();
  auto settings = NSURL::URLWithString("App-Prefs:root=Privacy");
  ASSERT_TRUE(settings);
  std::vector<bool> results;
  // The completion writes to the same log as the delegate, so "opened" at the end of the list
  // shows that it runs after the application has reached the background.
  app.openURL(*settings, {}, [&](bool ok) {
    log_.push_back(ok ? "opened" : "refused");
    results.push_back(ok);
  });
  // Nothing happens inside the call.
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
  queue_.runUntilIdle();
  EXPECT_THAT(takeLog(), ElementsAre("delegate.willResignActive",
                                     "note.WillResignActiveNotification",
                                     "delegate.didEnterBackground",
                                     "note.DidEnterBackgroundNotification", "opened"));
  EXPECT_EQ(app.openedURL(), "App-Prefs:root=Privacy");
  ASSERT_TRUE(app.moveToForeground());
  // Returning to the foreground clears the page in front, while openedURLs() keeps the history.
  EXPECT_EQ(app.openedURL(), std::nullopt);
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
  EXPECT_THAT(app.openedURLs(), ElementsAre("App-Prefs:root=Privacy"));
}

TEST_F(UIApplicationTest, APhoneThatRefusesURLsLeavesTheApplicationWhereItIs) {
  app.launch();
  queue_.runUntilIdle();
  takeLog();
  simulatedHardware<URLOpeningHardware>().opensURLs = false;
  auto settings = NSURL::URLWithString("App-Prefs:root=Privacy");
  auto call = NSURL::URLWithString("tel://12345678");
  ASSERT_TRUE(settings && call);
  EXPECT_FALSE(app.canOpenURL(*call));
  std::vector<bool> results;
  // The form with a completion gives its answer through the queue, so results is still empty after
  // the call. The short form below returns its refusal directly.
  app.openURL(*settings, {}, [&](bool ok) { results.push_back(ok); });
  EXPECT_FALSE(app.openURL(*call));
  EXPECT_TRUE(results.empty());
  queue_.runUntilIdle();
  EXPECT_THAT(results, ElementsAre(false));
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
  EXPECT_EQ(app.openedURL(), std::nullopt);
  // Refused attempts are listed too. The telephone URL appears once although canOpenURL also
  // received it, so asking alone leaves no entry.
  EXPECT_THAT(app.openedURLs(), ElementsAre("App-Prefs:root=Privacy", "tel://12345678"));
}

TEST_F(UIApplicationTest, StoryboardMakesAFreshSceneEachTimeAndReportsUnknownOnes) {
  auto main = UIStoryboard::storyboardWithName("Main");
  auto a = main->instantiateViewControllerWithIdentifier("firstStoryBoard");
  auto b = main->instantiateViewControllerWithIdentifier("firstStoryBoard");
  EXPECT_TRUE(a && b && a != b);
  EXPECT_EQ(main->instantiateViewControllerWithIdentifier("loginStoryBoard"), nullptr);
  EXPECT_THAT(Console::lines(),
              ElementsAre("Storyboard (Main) doesn't contain a view controller with identifier "
                          "'loginStoryBoard'"));
  // An unknown storyboard name still yields an object that can be called; it just has no initial
  // scene to give.
  EXPECT_EQ(UIStoryboard::storyboardWithName("Other")->instantiateInitialViewController(), nullptr);
}

TEST_F(UIApplicationTest, ADelegateWithItsOwnWindowKeepsIt) {
  auto own = std::make_shared<UIWindow>();
  auto root = controller("own");
  own->setRootViewController(root);
  // The window has to be set before launch(), which uses the storyboard only when the delegate has
  // none.
  delegate->window = own;
  app.launch();
  EXPECT_EQ(delegate->window, own);
  EXPECT_EQ(first, nullptr);  // the storyboard was not asked
  EXPECT_TRUE(root->isViewLoaded());
}

}  // namespace
}  // namespace dvz::uitest
