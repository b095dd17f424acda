/*
 * Hands a settings URL to the application and reports a refusal through whichever form of openURL
 * the system version calls for.
 */
#include "diagnostics/sensors_radios/wifi_settings.h"

#include "platform/device/device_info.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/url.h"
#include "platform/ui/application.h"

namespace dvz {

void openSettingsPage(const std::string& text, std::function<void()> refused) {
  auto url = NSURL::URLWithString(text);
  auto& application = UIApplication::sharedApplication();
  if (!url) {
    // Calling it directly would run the callback before this function returns, while the caller
    // may still be setting up its state.
    dispatchAsync(std::move(refused));
  } else if (systemVersionAtLeast(10)) {
    application.openURL(*url, {}, [refused = std::move(refused)](bool opened) {
      if (!opened) refused();
    });
  } else if (!application.openURL(*url)) {
    dispatchAsync(std::move(refused));
  }
}

void openWiFiSettingsPage(std::function<void()> refused) {
  openSettingsPage("App-Prefs:root=WIFI", std::move(refused));
}

}  // namespace dvz
