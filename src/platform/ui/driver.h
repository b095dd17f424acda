#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/view_controller.h"

namespace dvz {

// What the operator (a script, the terminal or a test) sees and touches: the front-most screen of
// the key window, that is the last controller along the presented chain from its root.

// The front-most controller, alerts included.
std::shared_ptr<UIViewController> topViewController();
// The front-most controller that is not an alert: the screen under any alerts.
std::shared_ptr<UIViewController> topScreenController();
// The front-most controller when it is an alert.
std::shared_ptr<UIAlertController> topAlert();

// A tap on the titled control of the front-most screen: an action of the alert when an alert is in
// front (nothing under it can be tapped), else the front-most enabled button with that current
// title that is visible in the window. It fires touch-down, then touch-up-inside. False when
// nothing tappable has that title.
bool tapButtonWithTitle(const std::string& title);
// The same for one button: only when it is on the front-most screen, enabled and visible.
bool tapButton(const std::shared_ptr<UIButton>& button);
bool tapAlertAction(const std::string& title);
// The caption the operator knows a button by: its title, else its image's name, else empty.
std::string buttonCaption(const UIButton& button);

// Views of the front-most screen (under any alert) that are visible in the window, in painting
// order.
std::vector<std::shared_ptr<UIButton>> findButtonsWithTitle(const std::string& title);
// Buttons whose caption is `caption`: the current title, or, for a button without one, the name of
// its current image (the screen shows it as "[image NAME]").
std::vector<std::shared_ptr<UIButton>> findButtonsShowing(const std::string& caption);
// The same in the screen's reading order, as renderScreen lists them.
std::vector<std::shared_ptr<UIButton>> findButtonsShowingInReadingOrder(const std::string& caption);
std::shared_ptr<UILabel> findLabelWithText(const std::string& text);
std::shared_ptr<UILabel> findLabelContaining(const std::string& fragment);
std::vector<std::string> visibleLabelTexts();

// Every view of `root`'s tree that is visible in the window, in painting order.
std::vector<std::shared_ptr<UIView>> visibleViews(const std::shared_ptr<UIView>& root);

}  // namespace dvz
