/*
 * Places and colours two controls. The logo is held by constraints, so it stays centred when its
 * view changes size, while the button gets a plain frame worked out from the screen size at the
 * time of the call.
 */
#include "core/opening_screen_style.h"

#include "core/screen_constants.h"
#include "platform/foundation/localized.h"
#include "platform/ui/layout.h"

namespace dvz {

void pinLogo(UIView& view, const std::shared_ptr<UIImageView>& logo) {
  const double side = modelIsIPad() ? 220 : 160;
  // Left on, the mask would add constraints of its own that conflict with these. `logo` must
  // already be inside `view`, or activation fails.
  logo->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints({
      logo->centerXAnchor().constraintEqualToAnchor(view.centerXAnchor()),
      logo->centerYAnchor().constraintEqualToAnchor(view.centerYAnchor()),
      logo->widthAnchor().constraintEqualToConstant(side),
      logo->heightAnchor().constraintEqualToConstant(side),
  });
}

void styleBottomButton(UIButton& button, double width, const std::string& title) {
  // On a screen 400 by 800 with `width` 120, the frame starts at x 140, y 680.
  button.frame = CGRectMake((screenWidth() - width) * 0.5, screenHeight() * 85 / 100, width, 45);
  button.backgroundColor = themeBlue();
  button.layer().cornerRadius = 6;
  button.layer().borderWidth = 1;
  button.layer().borderColor = themeBlue();
  button.setTitle(NSLocalizedString(title, "Button"), UIControlStateNormal);
  button.setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button.titleLabel()->font = UIFont::boldSystemFontOfSize(modelIsIPad() ? 17 : 16.5);
}

}  // namespace dvz
