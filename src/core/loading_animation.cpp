/*
 * Registers and looks up one GIF under the same asset name, and wraps it in a centred image view.
 */
#include "core/loading_animation.h"

#include "core/screen_constants.h"

namespace dvz {

namespace {
const char* const kLoadingAsset = "loading";
}  // namespace

void registerLoadingAnimation() { UIImage::registerGifAssetName(kLoadingAsset, 8, 0.8); }

std::shared_ptr<UIImage> loadingAnimation() { return UIImage::gifImageWithName(kLoadingAsset); }

CGRect loadingFrame() {
  constexpr double kSize = 150;
  // Half the leftover space goes on each side: a screen 390 wide gives x = (390 - 150) / 2 = 120.
  return CGRectMake((screenWidth() - kSize) / 2, (screenHeight() - kSize) / 2, kSize, kSize);
}

std::shared_ptr<UIImageView> makeLoadingView() {
  auto view = std::make_shared<UIImageView>(loadingFrame());
  view->image = loadingAnimation();
  return view;
}

}  // namespace dvz
