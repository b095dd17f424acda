#pragma once

#include <memory>

#include "platform/ui/image.h"
#include "platform/ui/image_view.h"

namespace dvz {

// The application's "loading" animation: the animated GIF asset that a test's page or the grading
// screen shows while it waits.
void registerLoadingAnimation();
std::shared_ptr<UIImage> loadingAnimation();
// Where the animation is shown: 150 x 150, centred on the screen.
CGRect loadingFrame();
// A view of the animation at loadingFrame(); the caller adds it where it goes.
std::shared_ptr<UIImageView> makeLoadingView();

}  // namespace dvz
