/*
 * Stores a clamped progress value and draws it as a 20-cell text bar followed by the value to two
 * decimals.
 */
#include "platform/ui/progress_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dvz {

UIProgressView::UIProgressView(UIProgressViewStyle style) : style_(style) {
  userInteractionEnabled = false;
}

void UIProgressView::setProgress(float progress, bool animated) {
  const float clamped = std::clamp(progress, 0.0f, 1.0f);
  // Compares the clamped value, so setting 1.5 on a full bar reports no screen change.
  if (clamped != progress_) noteScreenChange();
  progress_ = clamped;
  animated_ = animated;
}

CGSize UIProgressView::intrinsicContentSize() const {
  return {UIViewNoIntrinsicMetric, style_ == UIProgressViewStyle::Bar ? 2.5 : 4};
}

std::string UIProgressView::renderLine() const {
  constexpr int kCells = 20;
  // At 0.33, 6.6 rounds to 7 filled cells, leaving 13 empty.
  const int filled = static_cast<int>(std::lround(progress_ * kCells));
  char value[16];
  std::snprintf(value, sizeof value, "%.2f", static_cast<double>(progress_));
  return "[" + std::string(filled, '#') + std::string(kCells - filled, '-') + "] " + value;
}

}  // namespace dvz
