#include "app/login.h"

#include <string>

#include "app/default_test_list.h"
#include "core/screen_constants.h"
#include "core/view_controller.h"
#include "platform/foundation/localized.h"
#include "platform/ui/storyboard.h"

namespace dvz {
login::login()
    : logoImageView(std::make_shared<UIImageView>()),
      Manualbutton(UIButton::buttonWithType(UIButtonType::System)) {}

login::login(FromArchive) : login() {}

void login::viewDidLoad() {
  UIViewController::viewDidLoad();
  auto root = view();
  root->addSubview(logoImageView);
  root->addSubview(Manualbutton);

  logoImageView->image = UIImage::imageNamed("quellmarlog");
  logoImageView->translatesAutoresizingMaskIntoConstraints = false;
  const double side = modelIsIPad() ? 220 : 160;
  NSLayoutConstraint::activateConstraints({
      logoImageView->centerXAnchor().constraintEqualToAnchor(root->centerXAnchor()),
      logoImageView->centerYAnchor().constraintEqualToAnchor(root->centerYAnchor()),
      logoImageView->widthAnchor().constraintEqualToConstant(side),
      logoImageView->heightAnchor().constraintEqualToConstant(side),
  });

  Manualbutton->frame =
      CGRectMake((screenWidth() - 180) * 0.5, screenHeight() * 85 / 100, 180, 45);
  Manualbutton->backgroundColor = themeBlue();
  Manualbutton->layer().cornerRadius = 6;
  Manualbutton->layer().borderWidth = 1;
  Manualbutton->layer().borderColor = themeBlue();
  Manualbutton->setTitle(NSLocalizedString("Start Devizevivod", "Button"), UIControlStateNormal);
  Manualbutton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  Manualbutton->titleLabel()->font = UIFont::boldSystemFontOfSize(modelIsIPad() ? 17 : 16.5);
  std::weak_ptr<login> weak = sharedAs<login>();
  Manualbutton->addTarget(weak, "buttonActionManualWithSender:",
                          [weak](const std::shared_ptr<UIButton>& sender) {
                            if (auto screen = weak.lock()) screen->buttonActionManualWithSender(*sender);
                          });
}

void login::buttonActionManualWithSender(UIButton&) {
  // Once a station has been heard of, connected or gone, the built-in list is no longer offered.
  if (connectionStatus() != "NA") return;
  receivedTestList() = defaultTestList();
  dismissViewControllerAnimated(true);
  auto runner = UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
      "firstStoryBoard");
  if (!runner) return;
  runner->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  presentViewController(runner, true);
}

}  // namespace dvz
