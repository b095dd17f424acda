#pragma once

#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/view.h"

namespace dvz {

// The look that the runner's opening screen and the start screen share.

// The logo, centred in `view`: 220 points square on an iPad, 160 elsewhere.
void pinLogo(UIView& view, const std::shared_ptr<UIImageView>& logo);

// The blue button near the bottom of the screen, centred, `width` wide, titled `title`.
void styleBottomButton(UIButton& button, double width, const std::string& title);

}  // namespace dvz
