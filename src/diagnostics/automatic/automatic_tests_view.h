#pragma once

#include <memory>

#include "core/device_model.h"
#include "platform/ui/uikit.h"

namespace dvz {

// The nib of one row of the automatic-tests screen.
inline const std::string kAutomaticTestsViewNib = "AutomaticTestsView";

// One row of the automatic-tests screen: the test's image, its name and its result side by side.
// The screen sets the name, the schedule the image, the test the result; the row only sizes its
// parts by device class.
class AutomaticTestsView : public UIView {
 public:
  AutomaticTestsView() = default;
  explicit AutomaticTestsView(CGRect rect) : UIView(rect) {}

  // Outlets, connected by the nib.
  std::shared_ptr<UIImageView> autoTestsViewImage;
  std::shared_ptr<UILabel> autoTestsViewNameLabel;
  std::shared_ptr<UILabel> autoTestsViewResultLabel;
  NSLayoutConstraintPtr testImageWidthConstraint;
  NSLayoutConstraintPtr testImageHeightConstraint;
  NSLayoutConstraintPtr testNameLeadingConstraint;
  NSLayoutConstraintPtr testResultTrailingConstraint;

  void updateConstraints() override;

  // The row's own height, once the constraints have been updated.
  NSLayoutConstraintPtr rowHeightConstraint() const { return rowHeight_; }

 private:
  NSLayoutConstraintPtr rowHeight_;
};

// The height of a row on a device of this class.
double automaticRowHeight(DeviceClass device);

void registerAutomaticTestsViewNib();

}  // namespace dvz
