#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/url.h"
#include "platform/ui/window.h"

namespace dvz {

class UIApplication;

enum class UIApplicationState { Active, Inactive, Background };

using UIApplicationLaunchOptions = std::map<std::string, std::string>;
using UIApplicationOpenURLOptions = std::map<std::string, std::string>;

// The URL of this application's own page in the settings.
inline constexpr const char* UIApplicationOpenSettingsURLString = "app-settings:";

// The application delegate's protocol. Every callback is optional. `window` is the protocol's own
// property: the platform sets it from the main storyboard before the launch callback.
class UIApplicationDelegate {
 public:
  virtual ~UIApplicationDelegate() = default;

  std::shared_ptr<UIWindow> window;

  virtual bool application_didFinishLaunchingWithOptions(
      UIApplication& application, const UIApplicationLaunchOptions& options) {
    (void)application, (void)options;
    return true;
  }
  virtual void applicationDidBecomeActive(UIApplication& application) { (void)application; }
  virtual void applicationWillResignActive(UIApplication& application) { (void)application; }
  virtual void applicationDidEnterBackground(UIApplication& application) { (void)application; }
  virtual void applicationWillEnterForeground(UIApplication& application) { (void)application; }
  virtual void applicationWillTerminate(UIApplication& application) { (void)application; }
};

// UIApplication: the one application object, and the lifecycle driver the simulator calls. Each
// transition calls the delegate first, then posts the notification of the same event on the
// default notification centre (with the application as the object).
class UIApplication {
 public:
  static UIApplication& sharedApplication();
  // Back to a fresh, not yet launched application (test isolation); also resets the main screen.
  void resetForTesting();

  std::shared_ptr<UIApplicationDelegate> delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<UIApplicationDelegate> delegate) {
    delegate_ = std::move(delegate);
  }

  bool idleTimerDisabled = false;
  UIApplicationState applicationState() const { return state_; }

  std::shared_ptr<UIWindow> keyWindow() const { return keyWindow_; }
  const std::vector<std::shared_ptr<UIWindow>>& windows() const { return windows_; }
  void setKeyWindow(const std::shared_ptr<UIWindow>& window);

  // URLs. Whether the phone opens URLs is the simulated device's to decide ("tel://" only on a
  // device that places calls: the call is the page in front); each URL asked to
  // open is recorded, opened or not. When one opens, its page comes to the front: in a later
  // main-queue task this application resigns active and goes to the background, and then the
  // completion hears true; openedURL() names the page until the application comes back to the
  // foreground. A refused URL changes nothing; its completion hears false in a later task.
  bool canOpenURL(const NSURL& url) const;
  bool openURL(const NSURL& url);  // the single-argument form of systems before 10
  void openURL(const NSURL& url, const UIApplicationOpenURLOptions& options,
               std::function<void(bool success)> completion);
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // The URL whose page is in front of the application, while it is.
  const std::optional<std::string>& openedURL() const { return frontURL_; }

  // The storyboard whose initial scene launch() puts in a new window ("Main"); none: the delegate
  // makes its own window.
  void setMainStoryboardName(std::string name) { mainStoryboard_ = std::move(name); }

  // Lifecycle driver. Each returns false, doing nothing, when the transition does not apply.
  // launch: the main storyboard's window, didFinishLaunching, the window's root appears, then
  // the application becomes active.
  bool launch(const UIApplicationLaunchOptions& options = {});
  bool resignActive();      // active -> inactive: willResignActive
  bool becomeActive();      // inactive -> active: didBecomeActive
  bool moveToBackground();  // willResignActive (when active), didEnterBackground
  bool moveToForeground();  // willEnterForeground, didBecomeActive
  bool interrupt();         // willResignActive, then didBecomeActive (a system alert came and went)
  // The system ends the application: willTerminate, then the process ends with `status`.
  void terminate(int status);
  // The application ends its own process (exit()): no callback, only the end.
  void exitProcess(int status);

  bool launched() const { return launched_; }
  std::optional<int> exitStatus() const { return exitStatus_; }
  // Called with the status when the process ends, before the main queue is told to quit.
  void setExitHook(std::function<void(int)> hook) { exitHook_ = std::move(hook); }

 private:
  UIApplication() = default;
  void post(const std::string& name);
  // Records the request; when the phone opens it, leaves for the page in a later task and then
  // runs `opened` (true) there; otherwise runs it with false in a later task.
  bool requestURL(const NSURL& url, std::function<void(bool)> opened);
  void finish(int status);

  std::shared_ptr<UIApplicationDelegate> delegate_;
  UIApplicationState state_ = UIApplicationState::Inactive;
  bool launched_ = false;
  std::shared_ptr<UIWindow> keyWindow_;
  std::vector<std::shared_ptr<UIWindow>> windows_;
  std::vector<std::string> openedURLs_;
  std::optional<std::string> frontURL_;
  std::string mainStoryboard_;
  std::optional<int> exitStatus_;
  std::function<void(int)> exitHook_;
};

// The entry point: installs the delegate, launches, runs the main queue until the application ends
// and returns its exit status (0 when the queue stops without one).
int UIApplicationMain(std::shared_ptr<UIApplicationDelegate> delegate,
                      const std::string& mainStoryboardName = "Main");

}  // namespace dvz
