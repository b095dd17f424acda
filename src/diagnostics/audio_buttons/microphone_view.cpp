/*
 * Builds the panel that the nib name stands for: two picture-and-label columns in a horizontal
 * stack, wrapped in a MicrophoneView. registerMicrophoneViewNib hands the builder to UINib, so it
 * has to run before the nib is loaded. Both pictures start as the microphone-off image, and code
 * that holds the panel changes them through its outlets.
 */
#include "diagnostics/audio_buttons/microphone_view.h"

#include "platform/ui/image.h"
#include "platform/ui/nib.h"

namespace dvz {
namespace {

constexpr double kSideWidth = 120;
constexpr double kPictureSize = 100;
constexpr double kLabelHeight = 24;

// One side: the picture with its label under it.
std::shared_ptr<UIView> makeSide(std::shared_ptr<UIImageView>& picture,
                                 std::shared_ptr<UILabel>& label, const char* text) {
  auto side = std::make_shared<UIView>(CGRectMake(0, 0, kSideWidth, kPictureSize + kLabelHeight));
  // The picture is centred in its column: (120 - 100) / 2 leaves 10 points on either side. The
  // label starts at y = 100, right under it, which makes the column 124 points high.
  picture = std::make_shared<UIImageView>(
      CGRectMake((kSideWidth - kPictureSize) / 2, 0, kPictureSize, kPictureSize));
  picture->image = UIImage::imageNamed("microphoneOffImage");
  label = std::make_shared<UILabel>(CGRectMake(0, kPictureSize, kSideWidth, kLabelHeight));
  label->setText(text);
  label->textAlignment = NSTextAlignment::Center;
  side->addSubview(picture);
  side->addSubview(label);
  return side;
}

std::vector<std::shared_ptr<UIView>> makeMicrophoneView(void*) {
  std::shared_ptr<UIImageView> leftPicture, rightPicture;
  std::shared_ptr<UILabel> leftLabel, rightLabel;
  auto stack = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>>{
      makeSide(leftPicture, leftLabel, "Recording..."),
      makeSide(rightPicture, rightLabel, "Playing...")});
  stack->axis = UILayoutConstraintAxis::Horizontal;
  stack->spacing = 40;
  const CGSize size = stack->intrinsicContentSize();
  stack->frame = CGRectMake(0, 0, size.width, size.height);

  auto view = std::make_shared<MicrophoneView>(CGRectMake(0, 0, size.width, size.height));
  view->addSubview(stack);
  // The outlets are weak, so they own nothing. The pictures and labels live on through the view
  // tree under `view`, and an outlet must be locked and tested before use.
  view->leftVolumeImageView = leftPicture;
  view->leftPlayingLabel = leftLabel;
  view->rightVolumeImageView = rightPicture;
  view->rightPlayingLabel = rightLabel;
  view->volumeImageStackView = stack;
  return {view};
}

}  // namespace

void registerMicrophoneViewNib() {
  UIImage::registerAssetName("microphoneOnImage");
  UIImage::registerAssetName("microphoneOffImage");
  UINib::registerNib(kMicrophoneViewNib, makeMicrophoneView);
}

}  // namespace dvz
