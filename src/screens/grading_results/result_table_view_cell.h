#pragma once

#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/layout.h"
#include "platform/ui/table_view.h"

namespace dvz {

inline constexpr const char* kResultCellNib = "ResultTableViewCell";
inline constexpr const char* kResultCellReuseIdentifier = "resultCustomCell";

// One row of the results table: the icon, the display name and the result word. Laid out by its
// nib; awakeFromNib sizes the parts for the device.
class ResultTableViewCell : public UITableViewCell {
 public:
  ResultTableViewCell() = default;
  explicit ResultTableViewCell(std::string reuseIdentifier)
      : UITableViewCell(std::move(reuseIdentifier)) {}

  std::shared_ptr<UILabel> testStatuslabel;
  std::shared_ptr<UILabel> testNameLabel;
  std::shared_ptr<UIImageView> testImageView;
  NSLayoutConstraintPtr testImageViewHeightConstraint;
  NSLayoutConstraintPtr testImageViewWidthConstraint;
  NSLayoutConstraintPtr testNameLeadingConstraint;
  NSLayoutConstraintPtr testResultTrailingConstraint;

  void awakeFromNib();
  void layoutSubviews() override;
};

// The nib "ResultTableViewCell": one awake cell with its outlets connected.
void registerResultTableViewCellNib();

}  // namespace dvz
