#pragma once

#include <memory>
#include <vector>

#include "platform/ui/view.h"

namespace dvz {

enum class UILayoutConstraintAxis { Horizontal, Vertical };
enum class UIStackViewAlignment { Fill, Leading, Center, Trailing };

// UIStackView: lays its arranged subviews out in a row or a column, `spacing` points apart, each
// at its frame's size (or its natural size when the frame has none), centred across the axis when
// the alignment says so. Its own frame is left to its superview's layout.
class UIStackView : public UIView {
 public:
  UIStackView() = default;
  explicit UIStackView(std::vector<std::shared_ptr<UIView>> arranged);

  UILayoutConstraintAxis axis = UILayoutConstraintAxis::Horizontal;
  UIStackViewAlignment alignment = UIStackViewAlignment::Fill;
  double spacing = 0;

  const std::vector<std::shared_ptr<UIView>>& arrangedSubviews() const { return arranged_; }
  void addArrangedSubview(const std::shared_ptr<UIView>& view);

  // The size the arranged subviews need along and across the axis.
  CGSize intrinsicContentSize() const override;
  void layoutSubviews() override;

 private:
  static CGSize sizeOf(const UIView& view);
  std::vector<std::shared_ptr<UIView>> arranged_;
};

}  // namespace dvz
