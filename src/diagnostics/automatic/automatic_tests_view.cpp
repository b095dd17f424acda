/*
 * Builds a row of the automatic tests table in code and sizes it by device class. makeRow creates
 * the picture and the two labels, stores them with four constraints in the row's outlets and
 * activates the layout. updateConstraints later changes the constants of those same constraints,
 * so the outlets have to be filled before it can size anything. The row's own height is kept
 * apart, in a constraint that updateConstraints creates on its first pass.
 */
#include "diagnostics/automatic/automatic_tests_view.h"

#include "core/device_model.h"
#include "core/screen_constants.h"

namespace dvz {
namespace {

// The nib's layout: a 28-point picture at the leading edge, the name after it and the result at
// the trailing edge, in a row 40 points high.
constexpr double kNibRowWidth = 335;
constexpr double kNibRowHeight = 40;
constexpr double kNibImageSide = 28;
constexpr double kNibImageLeading = 10;
constexpr double kNibNameLeading = 20;
constexpr double kNibResultTrailing = 10;
constexpr double kNibTextSize = 15;
constexpr double kIPadTextSize = 18;
constexpr double kIPadNameLeading = 40;
constexpr double kIPadResultTrailing = 20;


std::vector<std::shared_ptr<UIView>> makeRow(void*) {
  auto row = std::make_shared<AutomaticTestsView>(CGRectMake(0, 0, kNibRowWidth, kNibRowHeight));
  // With the translation left on, UIKit would turn the frame into constraints of its own, which
  // would compete with the ones activated below and with the height added in updateConstraints.
  row->translatesAutoresizingMaskIntoConstraints = false;

  auto image = std::make_shared<UIImageView>();
  image->contentMode = UIViewContentMode::ScaleAspectFit;
  image->translatesAutoresizingMaskIntoConstraints = false;
  auto name = std::make_shared<UILabel>();
  name->font = UIFont::systemFontOfSize(kNibTextSize);
  name->translatesAutoresizingMaskIntoConstraints = false;
  auto result = std::make_shared<UILabel>();
  result->font = UIFont::systemFontOfSize(kNibTextSize);
  result->textAlignment = NSTextAlignment::Right;
  result->translatesAutoresizingMaskIntoConstraints = false;
  row->addSubview(image);
  row->addSubview(name);
  row->addSubview(result);

  // All seven outlets have to be set together: updateConstraints tests only
  // testImageWidthConstraint and then uses the others unchecked.
  row->autoTestsViewImage = image;
  row->autoTestsViewNameLabel = name;
  row->autoTestsViewResultLabel = result;
  row->testImageWidthConstraint = image->widthAnchor().constraintEqualToConstant(kNibImageSide);
  row->testImageHeightConstraint = image->heightAnchor().constraintEqualToConstant(kNibImageSide);
  // The name hangs on the picture's trailing edge, so a wider picture pushes it along. With the
  // nib's numbers it starts 10 + 28 + 20 = 58 points from the row's leading edge.
  row->testNameLeadingConstraint =
      name->leadingAnchor().constraintEqualToAnchor(image->trailingAnchor(), kNibNameLeading);
  // The row's edge comes first so that a positive constant moves the result inwards: row trailing
  // = result trailing + 10 leaves a gap of 10 points.
  row->testResultTrailingConstraint =
      row->trailingAnchor().constraintEqualToAnchor(result->trailingAnchor(), kNibResultTrailing);
  NSLayoutConstraint::activateConstraints({
      row->testImageWidthConstraint,
      row->testImageHeightConstraint,
      image->leadingAnchor().constraintEqualToAnchor(row->leadingAnchor(), kNibImageLeading),
      image->centerYAnchor().constraintEqualToAnchor(row->centerYAnchor()),
      row->testNameLeadingConstraint,
      name->centerYAnchor().constraintEqualToAnchor(row->centerYAnchor()),
      row->testResultTrailingConstraint,
      result->centerYAnchor().constraintEqualToAnchor(row->centerYAnchor()),
  });
  return {row};
}

}  // namespace

void AutomaticTestsView::updateConstraints() {
  UIView::updateConstraints();
  if (!testImageWidthConstraint) return;  // made without the nib: no outlets
  const DeviceClass device = deviceClassFor(modelName());
  testImageWidthConstraint->constant = rowImageSize();
  testImageHeightConstraint->constant = rowImageSize();

  const double height = automaticRowHeight(device);
  // Made once and then reused; a new constraint on each pass would pile up active heights on the
  // row.
  if (!rowHeight_) {
    rowHeight_ = heightAnchor().constraintEqualToConstant(height);
    rowHeight_->setActive(true);
  }
  rowHeight_->constant = height;

  // Only the iPad departs from the nib's fonts and gaps. No branch puts the nib's values back, so
  // a row that has taken the iPad's keeps them.
  if (device == DeviceClass::IPad) {
    autoTestsViewNameLabel->font = UIFont::systemFontOfSize(kIPadTextSize);
    autoTestsViewResultLabel->font = UIFont::systemFontOfSize(kIPadTextSize);
    testNameLeadingConstraint->constant = kIPadNameLeading;
    testResultTrailingConstraint->constant = kIPadResultTrailing;
  }
}

// Needs no row, so a caller can ask for the height before one exists. Every class but the small
// iPhone, the iPad included, gets the nib's 40 points.
double automaticRowHeight(DeviceClass device) { return device == DeviceClass::SmallIPhone ? 26 : 40; }

void registerAutomaticTestsViewNib() { UINib::registerNib(kAutomaticTestsViewNib, makeRow); }

}  // namespace dvz
