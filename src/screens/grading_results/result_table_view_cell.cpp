/*
 * Builds the result row in code, as a nib would, and fits it to the device. The factory creates
 * the parts, pins them to the content view and keeps four constraints on the cell, then calls
 * awakeFromNib, which changes the constants of those constraints. Registration stores the factory
 * under the nib name that ResultVC::viewDidLoad asks for when it sets up its table.
 */
#include "screens/grading_results/result_table_view_cell.h"

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "platform/ui/nib.h"

namespace dvz {

void ResultTableViewCell::awakeFromNib() {
  // The icon size is set for every device class, so the 28 points from the factory do not last.
  testImageViewHeightConstraint->constant = rowImageSize();
  testImageViewWidthConstraint->constant = rowImageSize();
  // Other keeps the factory's 15-point fonts and gaps. The two named classes also replace the bold
  // font of the result word with a regular one.
  switch (deviceClassFor(modelName())) {
    case DeviceClass::SmallIPhone:
      testNameLabel->font = UIFont::systemFontOfSize(12.5);
      testStatuslabel->font = UIFont::systemFontOfSize(12.5);
      break;
    case DeviceClass::IPad:
      testNameLabel->font = UIFont::systemFontOfSize(18);
      testStatuslabel->font = UIFont::systemFontOfSize(18);
      testNameLeadingConstraint->constant = 40;
      testResultTrailingConstraint->constant = 20;
      break;
    case DeviceClass::Other:
      break;
  }
}

// The nib's constraints place the parts; the base's own label layout does not apply.
void ResultTableViewCell::layoutSubviews() {
  // The content view takes the full row first, because its constraints are solved against that
  // frame.
  contentView->frame = bounds();
  resolveConstraints(*contentView);
}

namespace {

// The nib: icon on the left, centred on the row; the name after it; the word on the right.
std::vector<std::shared_ptr<UIView>> makeResultCell(void*) {
  auto cell = std::make_shared<ResultTableViewCell>();
  const auto content = cell->contentView;
  cell->testImageView = std::make_shared<UIImageView>();
  cell->testNameLabel = std::make_shared<UILabel>();
  cell->testStatuslabel = std::make_shared<UILabel>();
  cell->testNameLabel->font = UIFont::systemFontOfSize(15);
  cell->testStatuslabel->font = UIFont::boldSystemFontOfSize(15);
  cell->testStatuslabel->textAlignment = NSTextAlignment::Right;
  for (const UIViewPtr& v : {UIViewPtr(cell->testImageView), UIViewPtr(cell->testNameLabel),
                             UIViewPtr(cell->testStatuslabel)}) {
    v->translatesAutoresizingMaskIntoConstraints = false;
    content->addSubview(v);
  }
  const auto icon = cell->testImageView;
  cell->testImageViewWidthConstraint = icon->widthAnchor().constraintEqualToConstant(28);
  cell->testImageViewHeightConstraint = icon->heightAnchor().constraintEqualToConstant(28);
  cell->testNameLeadingConstraint =
      cell->testNameLabel->leadingAnchor().constraintEqualToAnchor(icon->trailingAnchor(), 15);
  // Measured from the word to the content's edge, so a positive constant is an inset: 15 leaves 15
  // points free, and the iPad's 20 moves the word further left.
  cell->testResultTrailingConstraint = content->trailingAnchor().constraintEqualToAnchor(
      cell->testStatuslabel->trailingAnchor(), 15);
  NSLayoutConstraint::activateConstraints({
      cell->testImageViewWidthConstraint,
      cell->testImageViewHeightConstraint,
      icon->leadingAnchor().constraintEqualToAnchor(content->leadingAnchor(), 20),
      icon->centerYAnchor().constraintEqualToAnchor(content->centerYAnchor()),
      cell->testNameLeadingConstraint,
      cell->testNameLabel->centerYAnchor().constraintEqualToAnchor(content->centerYAnchor()),
      cell->testResultTrailingConstraint,
      cell->testStatuslabel->centerYAnchor().constraintEqualToAnchor(content->centerYAnchor()),
  });
  // The base row's own labels stay empty and out of the way.
  for (const UIViewPtr& v :
       {UIViewPtr(cell->textLabel), UIViewPtr(cell->detailTextLabel), UIViewPtr(cell->imageView)}) {
    v->removeFromSuperview();
  }
  // Must come last: awakeFromNib goes through the labels and constraints, which are null until
  // they are assigned above.
  cell->awakeFromNib();
  return {cell};
}

}  // namespace

void registerResultTableViewCellNib() { UINib::registerNib(kResultCellNib, makeResultCell); }

}  // namespace dvz
