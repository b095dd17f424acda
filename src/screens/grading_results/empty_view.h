#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/view.h"

namespace dvz {

inline constexpr const char* kEmptyViewNib = "EmptyView";
// What the nib's label says until the results screen gives it a text of its own.
inline constexpr const char* kEmptyViewNibText = "No result to show";
inline constexpr const char* kEmptyViewImage = "empty_result";

// The empty state's picture. Image views carry a tint colour on the platform; the UI layer here
// has none on its views, so this one keeps its own.
class EmptyImageView : public UIImageView {
 public:
  using UIImageView::UIImageView;
  std::optional<UIColor> tintColor;
};

// The picture-and-text view the results screen centres on an empty table. Made from its nib it has
// its outlets; made with a frame it has none (a placeholder that is never shown).
class EmptyView : public UIView {
 public:
  using UIView::UIView;

  std::shared_ptr<EmptyImageView> emptyImageView;
  std::shared_ptr<UILabel> emptyTextView;
  std::shared_ptr<UIStackView> stackView;
  NSLayoutConstraintPtr emptyImageWidthConstraint;
  NSLayoutConstraintPtr emptyImageHeightConstraint;

  // Sizes the parts for the device; the values are absolute, so every pass gives the same.
  void updateConstraints() override;
  // Each layout pass is a constraint pass here.
  void layoutSubviews() override;
  CGSize intrinsicContentSize() const override;
};

// The nib "EmptyView": its first top-level object is the view, outlets connected.
void registerEmptyViewNib();
// The first top-level object of the nib, as an EmptyView (none when the nib is missing).
std::shared_ptr<EmptyView> loadEmptyViewFromNib();

}  // namespace dvz
