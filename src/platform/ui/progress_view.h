#pragma once

#include <optional>

#include "platform/ui/view.h"

namespace dvz {

enum class UIProgressViewStyle { Default, Bar };

// UIProgressView: a value between 0 and 1 (values outside are clamped).
class UIProgressView : public UIView {
 public:
  explicit UIProgressView(UIProgressViewStyle style = UIProgressViewStyle::Default);

  UIProgressViewStyle progressViewStyle() const { return style_; }
  float progress() const { return progress_; }
  void setProgress(float progress, bool animated);
  // Whether the last change was animated (nothing moves; the flag is only recorded).
  bool lastChangeAnimated() const { return animated_; }

  std::optional<UIColor> trackTintColor;
  std::optional<UIColor> progressTintColor;

  CGSize intrinsicContentSize() const override;
  // "[#####---------------] 0.25".
  std::string renderLine() const override;
  bool renderSubviews() const override { return false; }

 private:
  UIProgressViewStyle style_;
  float progress_ = 0;
  bool animated_ = false;
};

using UIProgressViewPtr = std::shared_ptr<UIProgressView>;

}  // namespace dvz
