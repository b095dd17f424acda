/*
 * Builds in code the two-key pages that the tests load by nib name, and adjusts them to the
 * device. Registration ties each nib name to a maker function; both makers use one template for
 * the common layout and then connect the result to the outlets of their own view class. Those
 * outlets are weak, so the view tree is what keeps labels, pictures and stacks alive. Later, when
 * constraints are updated, each class hands its outlets to one shared function that sets the
 * height and, on an iPad, wider spacing and larger captions.
 */
#include "diagnostics/audio_buttons/key_views.h"

#include "core/device_model.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/nib.h"

namespace dvz {
namespace {

constexpr double kColumnWidth = 120;
constexpr double kCaptionHeight = 30;
constexpr double kPictureSize = 80;

// The outlets both pages have, in their order.
struct KeyOutlets {
  // Strong references that hold the parts only while a page is being built. Once the maker
  // returns, the parts live through the stacks that arrange them and the view that holds the main
  // stack.
  std::shared_ptr<UILabel> firstLabel, secondLabel;
  std::shared_ptr<UIImageView> firstImage, secondImage;
  std::shared_ptr<UIStackView> text, images, main;
};

// The captions' row over the pictures' row, in a view that holds both.
template <class View>
std::shared_ptr<View> makeKeyView(KeyOutlets& o) {
  const auto caption = [] {
    auto label = std::make_shared<UILabel>(CGRectMake(0, 0, kColumnWidth, kCaptionHeight));
    label->textAlignment = NSTextAlignment::Center;
    return label;
  };
  const auto picture = [] {
    return std::make_shared<UIImageView>(CGRectMake(0, 0, kPictureSize, kPictureSize));
  };
  o.firstLabel = caption();
  o.secondLabel = caption();
  o.firstImage = picture();
  o.secondImage = picture();
  // Both rows list the first key before the second, which is what puts each caption above its own
  // picture; a change of order in one row needs the same change in the other.
  o.text = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>>{o.firstLabel,
                                                                             o.secondLabel});
  o.images = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>>{o.firstImage,
                                                                               o.secondImage});
  for (const auto& row : {o.text, o.images}) {
    row->axis = UILayoutConstraintAxis::Horizontal;
    row->alignment = UIStackViewAlignment::Center;
    row->spacing = 40;
  }
  o.main = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>>{o.text, o.images});
  o.main->axis = UILayoutConstraintAxis::Vertical;
  o.main->alignment = UIStackViewAlignment::Center;
  o.main->spacing = 10;
  // Measured only after axis and spacing are set, since both enter into the stack's intrinsic
  // size. The enclosing view gets the same size, so the main stack fills it exactly.
  const CGSize size = o.main->intrinsicContentSize();
  o.main->frame = CGRectMake(0, 0, size.width, size.height);
  auto view = std::make_shared<View>(CGRectMake(0, 0, size.width, size.height));
  view->addSubview(o.main);
  return view;
}

// The argument is unused but belongs to the signature the nib registry takes. The list holds just
// the page, the element that callers of loadNibNamed cast to the view class.
std::vector<std::shared_ptr<UIView>> makeVolumeKeyView(void*) {
  KeyOutlets o;
  auto view = makeKeyView<VolumeKeyView>(o);
  view->volUPlabel = o.firstLabel;
  view->volDownLabel = o.secondLabel;
  view->volumeUpImageView = o.firstImage;
  view->volumeDownImageView = o.secondImage;
  view->textStackView = o.text;
  view->imageStackView = o.images;
  view->mainStackView = o.main;
  return {view};
}

std::vector<std::shared_ptr<UIView>> makeHomeLockKeyView(void*) {
  KeyOutlets o;
  auto view = makeKeyView<HomeLockKeyView>(o);
  // The first column is the Home button's by name only: on a model without one, the test puts the
  // Volume Up caption and pictures into these same outlets.
  view->homeButtonlabel = o.firstLabel;
  view->lockKeyLabel = o.secondLabel;
  view->homeButtonImageView = o.firstImage;
  view->lockKeyImageView = o.secondImage;
  view->textStackView = o.text;
  view->imageStackView = o.images;
  view->mainStackView = o.main;
  return {view};
}

void updateKeyViewConstraints(UIView& view, const std::weak_ptr<UIStackView>& main,
                              const std::weak_ptr<UIStackView>& text,
                              const std::weak_ptr<UIStackView>& images,
                              const std::weak_ptr<UILabel>& first,
                              const std::weak_ptr<UILabel>& second) {
  // Decided by a substring of the model name: "iPad 2" goes on to the wide layout, while "iPhone
  // 4" gets the 150 point height and keeps the spacing of 40 and 10 from makeKeyView.
  if (modelName().find("iPad") == std::string::npos) {
    view.heightAnchor().constraintEqualToConstant(150)->setActive(true);
    return;
  }
  if (auto stack = main.lock()) stack->spacing = 15;
  if (auto stack = text.lock()) stack->spacing = 70;
  if (auto stack = images.lock()) stack->spacing = 70;
  // Needed for the height constraint to hold without a clash with the autoresizing mask. On other
  // models this is left to the page that places the view.
  view.translatesAutoresizingMaskIntoConstraints = false;
  view.heightAnchor().constraintEqualToConstant(180)->setActive(true);
  for (const auto& caption : {first, second}) {
    if (auto label = caption.lock()) label->font = UIFont::systemFontOfSize(20);
  }
}

}  // namespace

void VolumeKeyView::updateConstraints() {
  UIView::updateConstraints();
  // The three stacks share one type and so do the two labels, so the compiler won't notice swapped
  // arguments; the order is main, text, images, first, second.
  updateKeyViewConstraints(*this, mainStackView, textStackView, imageStackView, volUPlabel,
                           volDownLabel);
}

void HomeLockKeyView::updateConstraints() {
  UIView::updateConstraints();
  updateKeyViewConstraints(*this, mainStackView, textStackView, imageStackView, homeButtonlabel,
                           lockKeyLabel);
}

void showKeyImage(const std::weak_ptr<UIImageView>& outlet, const char* image) {
  if (auto picture = outlet.lock()) picture->image = UIImage::imageNamed(image);
}

void registerKeyViewNibs() {
  UINib::registerNib(kVolumeKeyViewNib, makeVolumeKeyView);
  UINib::registerNib(kHomeLockKeyViewNib, makeHomeLockKeyView);
  // Holds the pictures named in both HomeLockVariant rows and the two for the Lock key; a new
  // picture for these pages belongs here too, spelled as showKeyImage is given it.
  for (const char* image :
       {"volumUpNotDetect", "volumeDownNotDetect", "volumeUpDetect", "volumeDownDetect",
        "volume-plusfill Select", "volume-minusfill Select", "homebuttonNotDetect",
        "homeButtonDetect", "phonelockNotDetect", "phoneLockDetect"}) {
    UIImage::registerAssetName(image);
  }
}

}  // namespace dvz
