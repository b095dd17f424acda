#pragma once

#include "platform/ui/application.h"

namespace dvz {

// The application delegate: logs the lifecycle and opens the host listener on every activation.
class AppDelegate : public UIApplicationDelegate {
 public:
  bool application_didFinishLaunchingWithOptions(UIApplication& application,
                                                 const UIApplicationLaunchOptions& options) override;
  void applicationDidBecomeActive(UIApplication& application) override;
  void applicationWillResignActive(UIApplication& application) override;
  void applicationDidEnterBackground(UIApplication& application) override;
  void applicationWillEnterForeground(UIApplication& application) override;
  void applicationWillTerminate(UIApplication& application) override;
};

// The application's delegate while it runs, if it is an AppDelegate.
AppDelegate* currentAppDelegate();

}  // namespace dvz
