/*
 * Drives the application through launch, activation, background and end, and keeps its windows and
 * the URLs it was asked to open. A change of state is stored first, then told to the delegate and
 * posted, so both see the new state. Larger moves are built from smaller ones: launch and the
 * return to the foreground finish through becomeActive, and going to the background first resigns
 * active. An opened URL takes that same way out in a main-queue task. Both ways of ending the
 * process meet in finish.
 */
#include "platform/ui/application.h"

#include <algorithm>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/radios/telephony.h"
#include "platform/ui/screen.h"
#include "platform/ui/screen_changes.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/url_opening_hardware.h"

namespace dvz {

UIApplication& UIApplication::sharedApplication() {
  // Lives as long as the process: nothing it owns is torn down at exit.
  static auto& application = *new UIApplication;
  return application;
}

void UIApplication::resetForTesting() {
  *this = UIApplication();
  UIScreen::mainScreen().resetForTesting();
}

void UIApplication::setKeyWindow(const std::shared_ptr<UIWindow>& window) {
  // A window is listed once; passing null clears the key window but leaves the list as it is.
  if (window && std::find(windows_.begin(), windows_.end(), window) == windows_.end()) {
    windows_.push_back(window);
  }
  if (window != keyWindow_) noteScreenChange();
  keyWindow_ = window;
}

bool UIApplication::canOpenURL(const NSURL& url) const {
  if (url.scheme() == "tel" && !telephonyPlacesCalls()) return false;
  return simulatedHardware<URLOpeningHardware>().opensURLs;
}

bool UIApplication::requestURL(const NSURL& url, std::function<void(bool)> opened) {
  openedURLs_.push_back(url.absoluteString());
  // Decided now, so the later task acts on this answer even if the device changes in between.
  const bool opens = canOpenURL(url);
  MainQueue::main().async([this, opens, text = url.absoluteString(), opened = std::move(opened)] {
    if (opens && moveToBackground()) {
      frontURL_ = text;
      noteScreenChange();
    }
    if (opened) opened(opens);
  });
  return opens;
}

bool UIApplication::openURL(const NSURL& url) { return requestURL(url, nullptr); }

void UIApplication::openURL(const NSURL& url, const UIApplicationOpenURLOptions&,
                            std::function<void(bool)> completion) {
  requestURL(url, std::move(completion));
}

void UIApplication::post(const std::string& name) {
  NSNotificationCenter::defaultCenter().post(name, this);
}

bool UIApplication::launch(const UIApplicationLaunchOptions& options) {
  if (launched_) return false;
  // Set before the delegate runs, so a launch called from within its callback returns false.
  launched_ = true;
  state_ = UIApplicationState::Inactive;
  if (delegate_ && !delegate_->window && !mainStoryboard_.empty()) {
    if (auto first =
            UIStoryboard::storyboardWithName(mainStoryboard_)->instantiateInitialViewController()) {
      auto window = std::make_shared<UIWindow>();
      window->setRootViewController(first);
      delegate_->window = window;
    }
  }
  if (delegate_) delegate_->application_didFinishLaunchingWithOptions(*this, options);
  // The storyboard's window is first shown here, after the launch callback, unless the delegate
  // has shown it; a window already visible is left alone.
  if (delegate_ && delegate_->window && delegate_->window->hidden) {
    delegate_->window->makeKeyAndVisible();
  }
  return becomeActive();
}

bool UIApplication::becomeActive() {
  if (!launched_ || state_ != UIApplicationState::Inactive) return false;
  state_ = UIApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  post(UIApplicationDidBecomeActiveNotification);
  return true;
}

bool UIApplication::resignActive() {
  if (state_ != UIApplicationState::Active) return false;
  state_ = UIApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillResignActive(*this);
  post(UIApplicationWillResignActiveNotification);
  return true;
}

bool UIApplication::moveToBackground() {
  if (!launched_ || state_ == UIApplicationState::Background) return false;
  // Does nothing when already inactive, so the delegate then hears only that the background was
  // entered.
  resignActive();
  state_ = UIApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
  post(UIApplicationDidEnterBackgroundNotification);
  return true;
}

bool UIApplication::moveToForeground() {
  if (state_ != UIApplicationState::Background) return false;
  // Cleared before the callbacks, so they no longer see a page in front.
  if (frontURL_) {
    frontURL_.reset();
    noteScreenChange();
  }
  state_ = UIApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  post(UIApplicationWillEnterForegroundNotification);
  return becomeActive();
}

// From a state other than active, resignActive fails and becomeActive is not tried.
bool UIApplication::interrupt() { return resignActive() && becomeActive(); }

void UIApplication::terminate(int status) {
  if (delegate_) delegate_->applicationWillTerminate(*this);
  post(UIApplicationWillTerminateNotification);
  finish(status);
}

void UIApplication::exitProcess(int status) { finish(status); }

void UIApplication::finish(int status) {
  // The first ending wins: after terminate(0), exitProcess(3) leaves the status at 0. As the
  // status is stored before the hook runs, a hook that ends the process again returns here.
  if (exitStatus_) return;
  exitStatus_ = status;
  if (exitHook_) exitHook_(status);
  // The process can end with no main queue installed; there is then nothing to quit.
  if (MainQueue::installed()) MainQueue::main().quit();
}

int UIApplicationMain(std::shared_ptr<UIApplicationDelegate> delegate,
                      const std::string& mainStoryboardName) {
  UIApplication& app = UIApplication::sharedApplication();
  app.setDelegate(std::move(delegate));
  app.setMainStoryboardName(mainStoryboardName);
  app.launch();
  // A process that ended during launch already has its status, so the queue is not run.
  if (!app.exitStatus()) MainQueue::main().run();
  return app.exitStatus().value_or(0);
}

}  // namespace dvz
