#pragma once

#include <string>

#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The screen as the operator sees it: the front-most screen of the application with any alerts in
// front of it, or the page the application opened while that page is in front; then each
// permission prompt that is up, as a box. Drawn once per change of the screen (see
// screenChangeCount()); the text stays as it is until the next drawing.
const std::string& operatorScreen();
// "; the screen shows:\n" and the screen, for the message of a command that could not act.
std::string screenShownNow();
// `message` without the screen that screenShownNow() added to it, for a terminal that shows the
// screen itself.
std::string withoutScreenShown(const std::string& message);
// "== Settings == / Settings page App-Prefs:root=Privacy / (...)"; a "tel:" URL is the Phone.
std::string renderOpenedPage(const std::string& url);
// "+---+ / | title | / | [Allow] [Don't Allow] | / +---+".
std::string renderPermissionPrompt(const PermissionPrompt& prompt);
// Whether one line of the operator's screen (the screen's class name aside) contains `text`: a
// label, a button title, an alert's title, message or action, or a permission prompt.
bool screenShowsText(const std::string& text);

}  // namespace dvz
