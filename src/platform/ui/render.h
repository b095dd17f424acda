#pragma once

#include <memory>
#include <string>

#include "platform/ui/view.h"

namespace dvz {

// A text rendering of the visible screen for the operator console and test failure messages: a
// header with the front-most screen's class, the texts of its visible views in reading order (top
// to bottom, then left to right): labels, [buttons], progress bars, indicators, images; then any
// alerts in front, each as a box with its title, message and [actions]. Deterministic.
std::string renderScreen();
// The reading-order lines of one view tree, one per line.
std::string renderViewTree(const std::shared_ptr<UIView>& root);
// A debugging dump of a view tree: class, frame, hidden and alpha, text, one view per line.
std::string describeViewTree(const std::shared_ptr<UIView>& root);

}  // namespace dvz
