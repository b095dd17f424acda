#pragma once

#include <functional>
#include <string>

namespace dvz {

// Opens a page of the system's settings (`url`, "App-Prefs:root=Bluetooth"): the application goes
// to the background while the operator is there. `refused` runs, in a later task, when the page
// does not open (the phone refuses the URL); nothing else tells the caller how it went.
void openSettingsPage(const std::string& url, std::function<void()> refused);

// The Wi-Fi settings ("App-Prefs:root=WIFI").
void openWiFiSettingsPage(std::function<void()> refused);

}  // namespace dvz
