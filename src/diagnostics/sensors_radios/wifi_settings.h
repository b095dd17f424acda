#pragma once

#include <functional>

namespace dvz {

// Opens the system's Wi-Fi settings ("App-Prefs:root=WIFI"): the application goes to the
// background while the operator is there. `refused` runs, in a later task, when the page does
// not open (the phone refuses the URL); nothing else tells the caller how it went.
void openWiFiSettingsPage(std::function<void()> refused);

}  // namespace dvz
