/*
 * Shows a logo and one button. Pressing the button stores the built-in list as the received list,
 * dismisses this screen and presents the runner scene full screen.
 */
#include "app/login.h"

#include <string>

#include "app/default_test_list.h"
#include "core/opening_screen_style.h"
#include "core/run_state.h"
#include "platform/ui/uikit.h"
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
  pinLogo(*root, logoImageView);
  styleBottomButton(*Manualbutton, 180, "Start Devizevivod");
  // The screen owns the button, so the handler holds the screen weakly; a shared pointer stored
  // there would form a cycle and keep both alive.
  std::weak_ptr<login> weak = sharedAs<login>();
  Manualbutton->addTarget(weak, "buttonActionManualWithSender:",
                          [weak](const std::shared_ptr<UIButton>& sender) {
                            if (auto screen = weak.lock()) screen->buttonActionManualWithSender(*sender);
                          });
}

void login::buttonActionManualWithSender(UIButton&) {
  // Once a station has been heard of, connected or gone, the built-in list is no longer offered.
  if (connectionStatus() != "NA") return;
  // Assigned through the returned reference into shared state, before the runner is instantiated,
  // so the list is in place from the runner's construction on.
  receivedTestList() = defaultTestList();
  dismissViewControllerAnimated(true);
  auto runner = UIStoryboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier(
      "firstStoryBoard");
  if (!runner) return;
  runner->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  presentViewController(runner, true);
}

}  // namespace dvz
