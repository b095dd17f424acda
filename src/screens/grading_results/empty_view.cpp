/*
 * Builds the picture-over-text view in code and registers that builder under the nib's name, so
 * loading the nib runs makeEmptyView and yields its single top-level object. The builder connects
 * the outlets, then runs a first constraint pass that adapts sizes to the device model. Layout
 * repeats the pass, turns the constraint constants into frames and lets the stack place its two
 * parts. A null stackView marks a view without outlets, for which the overrides do nothing or fall
 * back on the base class.
 */
#include "screens/grading_results/empty_view.h"

#include "core/device_model.h"
#include "platform/ui/image.h"
#include "platform/ui/nib.h"

namespace dvz {
namespace {

constexpr double kNibImageSide = 60;
constexpr double kNibSpacing = 20;
constexpr double kNibTextSize = 20;

// The empty view's own small class leaves "iPhone SE" out, unlike the rows'.
bool smallIPhoneForEmptyView(const std::string& model) {
  // Substring tests, so "iPhone 5s" counts as small just as "iPhone 5" does.
  return model.find("iPhone 4") != std::string::npos || model.find("iPhone 5") != std::string::npos;
}

}  // namespace

void EmptyView::updateConstraints() {
  if (!stackView) return;  // made with a frame: no outlets
  const std::string model = modelName();
  if (model.find("iPad") != std::string::npos) {
    // On an iPad the picture grows from 60 to 80, the gap from 20 to 30 and the text from 20 to
    // 26.
    emptyImageWidthConstraint->constant = 80;
    emptyImageHeightConstraint->constant = 80;
    stackView->spacing = 30;
    emptyTextView->font = emptyTextView->font.fontWithSize(26);
  } else if (smallIPhoneForEmptyView(model)) {
    // Small phones keep the nib's sizes; the tint is the one thing that changes.
    emptyImageView->tintColor = UIColor::grayColor();
  }
}

void EmptyView::layoutSubviews() {
  // Has to come first: the frames below are computed from constants and a font that this call may
  // change.
  updateConstraints();
  if (!stackView) return;
  emptyImageView->frame.size = {emptyImageWidthConstraint->constant,
                                emptyImageHeightConstraint->constant};
  emptyTextView->frame.size = emptyTextView->intrinsicContentSize();
  stackView->frame = {{0, 0}, stackView->intrinsicContentSize()};
  stackView->layoutSubviews();
}

CGSize EmptyView::intrinsicContentSize() const {
  if (!stackView) return UIView::intrinsicContentSize();
  return stackView->intrinsicContentSize();
}

namespace {

std::vector<std::shared_ptr<UIView>> makeEmptyView(void*) {
  auto view = std::make_shared<EmptyView>();
  view->emptyImageView = std::make_shared<EmptyImageView>(UIImage::imageNamed(kEmptyViewImage));
  view->emptyImageView->contentMode = UIViewContentMode::ScaleAspectFit;
  view->emptyTextView = std::make_shared<UILabel>();
  view->emptyTextView->setText(kEmptyViewNibText);
  view->emptyTextView->font = UIFont::systemFontOfSize(kNibTextSize);
  view->emptyTextView->textColor = UIColor::darkGrayColor();
  view->emptyTextView->textAlignment = NSTextAlignment::Center;
  view->emptyTextView->numberOfLines = 0;
  view->stackView = std::make_shared<UIStackView>();
  view->stackView->axis = UILayoutConstraintAxis::Vertical;
  view->stackView->alignment = UIStackViewAlignment::Center;
  view->stackView->spacing = kNibSpacing;
  view->stackView->addArrangedSubview(view->emptyImageView);
  view->stackView->addArrangedSubview(view->emptyTextView);
  view->addSubview(view->stackView);
  // Kept as outlets because updateConstraints changes their constants later.
  view->emptyImageWidthConstraint =
      view->emptyImageView->widthAnchor().constraintEqualToConstant(kNibImageSide);
  view->emptyImageHeightConstraint =
      view->emptyImageView->heightAnchor().constraintEqualToConstant(kNibImageSide);
  // The stack places the picture; these constraints carry its size.
  NSLayoutConstraint::activateConstraints(
      {view->emptyImageWidthConstraint, view->emptyImageHeightConstraint});
  view->translatesAutoresizingMaskIntoConstraints = false;
  // Runs last, since with stackView set it goes on to dereference the constraints, the label and
  // the picture.
  view->updateConstraints();
  return {view};
}

}  // namespace

void registerEmptyViewNib() { UINib::registerNib(kEmptyViewNib, makeEmptyView); }

std::shared_ptr<EmptyView> loadEmptyViewFromNib() {
  const auto objects = loadNibNamed(kEmptyViewNib, nullptr);
  // The cast gives null when the first object is of another type, so callers see one kind of
  // failure.
  return objects.empty() ? nullptr : std::dynamic_pointer_cast<EmptyView>(objects.front());
}

}  // namespace dvz
