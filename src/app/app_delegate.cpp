/*
 * Prints a line to the console for each lifecycle change after the launch, and starts listening
 * for the host whenever the application becomes active. The launch callback only reports success.
 */
#include "app/app_delegate.h"

#include "core/pt_manager.h"
#include "core/settings.h"
#include "platform/foundation/console.h"

namespace dvz {

bool AppDelegate::application_didFinishLaunchingWithOptions(UIApplication&,
                                                            const UIApplicationLaunchOptions&) {
  return true;
}

void AppDelegate::applicationDidBecomeActive(UIApplication&) {
  Console::print("applicationDidBecomeActive");
  // The port is read from the settings at each activation, so a value set before then is the one
  // used.
  sharedPTManager()->listenForHost(appSettings().hostLinkPort);
}

void AppDelegate::applicationWillResignActive(UIApplication&) {
  Console::print("applicationWillResignActive");
}

void AppDelegate::applicationDidEnterBackground(UIApplication&) {
  Console::print("applicationDidEnterBackground");
}

void AppDelegate::applicationWillEnterForeground(UIApplication&) {
  Console::print("applicationWillEnterForeground");
}

void AppDelegate::applicationWillTerminate(UIApplication&) {
  Console::print("applicationWillTerminate");
}

AppDelegate* currentAppDelegate() {
  // The cast gives null when there is no delegate or it is of another type, so callers must check.
  // The pointer does not own the delegate.
  return dynamic_cast<AppDelegate*>(UIApplication::sharedApplication().delegate().get());
}

}  // namespace dvz
