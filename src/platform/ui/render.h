#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/ui/view.h"

namespace dvz {

// A text rendering of the visible screen for the operator console and test failure messages: a
// header with the front-most screen's class, the texts of its visible views in reading order (top
// to bottom, then left to right): labels, [buttons], progress bars, indicators, images; then any
// alerts in front, each as a box with its title, message and [actions]. Deterministic.
// `treeShowsText`, when given, tells whether the screen's views put any line in it.
std::string renderScreen(bool* treeShowsText = nullptr);
// Where a view comes in that reading order: the top, then the left edge of its frame in the window,
// rounded to whole points. Views at the same place keep their painting order.
std::pair<double, double> readingPosition(const UIView& view);
// How many times the screen has been rendered so far (benchmarks count the drawings).
std::uint64_t screenRenderings();
// The reading-order lines of one view tree, one per line.
std::string renderViewTree(const std::shared_ptr<UIView>& root);
// A debugging dump of a view tree: class, frame, hidden and alpha, text, one view per line.
std::string describeViewTree(const std::shared_ptr<UIView>& root);

}  // namespace dvz
