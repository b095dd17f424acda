#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/capture/capture_device.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/foundation/notification_center.h"
#include "platform/location/location_manager.h"
#include "platform/media/audio_session.h"
#include "platform/motion/sensor_recorder.h"
#include "platform/privacy/permission_prompts.h"
#include "platform/ui/alert.h"
#include "support/platform_reset.h"
#include "support/step_outcome.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"
#include "sim/operator_command.h"
#include "sim/sim_error.h"

namespace dvz::simtest {

using Log = std::vector<std::string>;

// A one-screen application: a label reading "Hello" and buttons whose effects the operator can
// wait for: "Press" (the label reads "Pressed" 500 ms later), "Ask camera" (asks for the camera
// and shows the answer), "Confirm" (an alert with "OK", which sets the label to "Confirmed"),
// and "Hidden", which is never visible.
class TinyController : public UIViewController {
 public:
  std::shared_ptr<UILabel> label;

  void viewDidLoad() override {
    label = std::make_shared<UILabel>(CGRectMake(20, 100, 350, 30));
    label->setText("Hello");
    view()->addSubview(label);
    addButton("Press", 200,
              [this] { dispatchAfter(milliseconds(500), [this] { label->setText("Pressed"); }); });
    addButton("Ask camera", 260, [this] {
      AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [this](bool granted) {
        label->setText(granted ? "Camera granted" : "Camera denied");
      });
    });
    addButton("Confirm", 320, [this] {
      auto alert = UIAlertController::alertControllerWithTitle("Sure?", "Really confirm?",
                                                               UIAlertControllerStyle::Alert);
      alert->addAction(UIAlertAction::actionWithTitle(
          "OK", UIAlertActionStyle::Default,
          [this](const UIAlertActionPtr&) { label->setText("Confirmed"); }));
      presentViewController(alert, true);
    });
    addButton("Hidden", 380, [] {})->hidden = true;
  }

 private:
  std::shared_ptr<UIButton> addButton(const std::string& caption, double y,
                                      std::function<void()> action) {
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->frame = CGRectMake(20, y, 200, 45);
    button->setTitle(caption, UIControlStateNormal);
    button->addTarget({}, "tap:", [action](const std::shared_ptr<UIButton>&) { action(); });
    view()->addSubview(button);
    return button;
  }
};

// Writes each lifecycle callback to a log, and makes the window at launch.
class TinyDelegate : public UIApplicationDelegate {
 public:
  explicit TinyDelegate(Log* log) : log_(log) {}
  std::shared_ptr<TinyController> screen;

  bool application_didFinishLaunchingWithOptions(UIApplication&,
                                                 const UIApplicationLaunchOptions&) override {
    note("didFinishLaunching");
    screen = std::make_shared<TinyController>();
    window = std::make_shared<UIWindow>();
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    return true;
  }
  void applicationDidBecomeActive(UIApplication&) override { note("didBecomeActive"); }
  void applicationWillResignActive(UIApplication&) override { note("willResignActive"); }
  void applicationDidEnterBackground(UIApplication&) override { note("didEnterBackground"); }
  void applicationWillEnterForeground(UIApplication&) override { note("willEnterForeground"); }
  void applicationWillTerminate(UIApplication&) override { note("willTerminate"); }

 private:
  void note(const std::string& event) { log_->push_back(event); }
  Log* log_;
};

// A virtual-clock main queue, a simulated device and every platform singleton fresh, for each
// test.
class SimTest : public ::testing::Test {
 protected:
  // Parses the line as a script's line 1 would be and runs it; for commands that end as they
  // start.
  static void runAtOnce(const std::string& line) {
    const auto command = parseCommandLine(line, SourceLine{"s.txt", 1});
    ASSERT_TRUE(command.has_value());
    StepOutcome outcome;
    command->step->start(outcome);
    EXPECT_TRUE(outcome.ended) << line;
    EXPECT_FALSE(outcome.failure) << *outcome.failure;
  }

  SimTest() : queue_(std::make_unique<VirtualClock>()) {
    MainQueue::install(&queue_);
    SimulatedDevice::install(&device_);
    resetPlatform();
  }
  ~SimTest() override {
    resetPlatform();
    SimulatedDevice::install(nullptr);
    MainQueue::install(nullptr);
  }


  // Launches the tiny application and lets its first appearance settle.
  void launchTinyApp() {
    startTinyApp();
    queue_.runUntilIdle();
    log_.clear();
  }
  void startTinyApp() {
    delegate_ = std::make_shared<TinyDelegate>(&log_);
    UIApplication::sharedApplication().setDelegate(delegate_);
    UIApplication::sharedApplication().launch();
  }
  std::string labelText() const { return delegate_->screen->label->text(); }

  static std::vector<OperatorCommand> script(const std::string& text) {
    return parseScript(text, "test.txt");
  }
  // The message a bad line of "s.txt", line 1, gets; "(no error)" for a good one.
  static std::string commandErrorOf(const std::string& line) {
    try {
      parseCommandLine(line, SourceLine{"s.txt", 1});
    } catch (const SimError& e) {
      return e.what();
    }
    return "(no error)";
  }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  std::int64_t nowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(queue_.now().time_since_epoch())
        .count();
  }

  MainQueue queue_;
  SimulatedDevice device_;
  Log log_;
  std::shared_ptr<TinyDelegate> delegate_;
};

}  // namespace dvz::simtest
