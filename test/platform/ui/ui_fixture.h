/*
 * Gives the UI tests a platform whose time and device they control, and a shared log in which
 * controllers record their callbacks. UITest puts its own queue and device behind the platform's
 * global access points for the length of a test. A test creates recording controllers, puts one on
 * screen with show, moves the virtual clock with advanceMs and compares takeLog with the callbacks
 * it expects.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/application.h"
#include "platform/ui/image.h"
#include "platform/ui/render.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/volume_view.h"
#include "platform/ui/window.h"
#include "support/platform_reset.h"

namespace dvz::uitest {

using Log = std::vector<std::string>;

// A controller that writes its name and each callback it receives to a shared log.
class RecordingController : public UIViewController {
 public:
  // The log is borrowed: it must not be null and has to outlive the controller, since note writes
  // through it without a check.
  RecordingController(std::string name, Log* log) : name_(std::move(name)), log_(log) {}

  void viewDidLoad() override { note("viewDidLoad"); }
  void viewWillAppear(bool) override { note("viewWillAppear"); }
  void viewDidAppear(bool) override { note("viewDidAppear"); }
  void viewWillDisappear(bool) override { note("viewWillDisappear"); }
  void viewDidDisappear(bool) override { note("viewDidDisappear"); }
  void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }

  const std::string& name() const { return name_; }

 private:
  void note(const std::string& event) { log_->push_back(name_ + "." + event); }
  std::string name_;
  Log* log_;
};

// A fresh virtual-time main queue, simulated device and platform singletons for every test.
class UITest : public ::testing::Test {
 protected:
  UITest() : queue_(std::make_unique<VirtualClock>()) {
    // The queue and device go in before resetPlatform, so the reset already runs against this
    // test's objects.
    MainQueue::install(&queue_);
    SimulatedDevice::install(&device_);
    resetPlatform();
  }
  ~UITest() override {
    // Undoes the constructor in reverse: the reset still finds the queue and device installed, and
    // both global pointers are cleared before the members they point to are destroyed.
    resetPlatform();
    SimulatedDevice::install(nullptr);
    MainQueue::install(nullptr);
  }


  std::shared_ptr<RecordingController> controller(const std::string& name) {
    return std::make_shared<RecordingController>(name, &log_);
  }
  std::shared_ptr<RecordingController> fullScreen(const std::string& name) {
    auto c = controller(name);
    c->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
    return c;
  }
  // A visible key window showing `root`, settled (its did-appear has run), with the log cleared.
  std::shared_ptr<UIWindow> show(const std::shared_ptr<UIViewController>& root) {
    auto window = std::make_shared<UIWindow>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    queue_.runUntilIdle();
    log_.clear();
    return window;
  }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }
  // Empties the log as it reads it, so a check sees just what was recorded since the previous one.
  Log takeLog() { return std::exchange(log_, {}); }

  MainQueue queue_;
  SimulatedDevice device_;
  Log log_;
};

}  // namespace dvz::uitest
