// The standard widgets of the manual-test page, its two bottom buttons, and three small services
// of the runner screen.
#include <functional>

#include "core/screen_constants.h"
#include "core/page_titles.h"
#include "core/view_controller.h"
#include "platform/media/audio_session.h"
#include "platform/foundation/url.h"
#include "core/main_skip_button.h"
#include "platform/ui/uikit.h"
#include "platform/device/device_info.h"

namespace dvz {
namespace {



// Adds `view` to the page, centred on it at a fixed size.
void placeOnPage(UIView& page, const std::shared_ptr<UIView>& view, double width, double height) {
  // The view must be in the page first: activating constraints between views with no common
  // ancestor raises an exception.
  page.addSubview(view);
  // Left on, the autoresizing mask would add constraints of its own that conflict with the four
  // below.
  view->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints({
      view->centerXAnchor().constraintEqualToAnchor(page.centerXAnchor()),
      view->centerYAnchor().constraintEqualToAnchor(page.centerYAnchor()),
      view->widthAnchor().constraintEqualToConstant(width),
      view->heightAnchor().constraintEqualToConstant(height),
  });
}

// The look and place shared by both top-right Skip buttons; only the small iPhones' width differs.
void styleSkipButton(UIButton& button, double topInset, double smallIPhoneWidth) {
  // The left edge is a share of the screen width, but the button's width is fixed, so narrow
  // screens need a smaller one. At 320 points the button starts at 272 and a width of 44 ends at
  // 316, where 47 would reach 319. A 375-point phone gets 318.75 to 365.75, and a 768-point iPad
  // 691.2 to 738.2.
  const double w = screenWidth();
  switch (deviceClassFor(modelName())) {
    case DeviceClass::SmallIPhone:
      button.frame = CGRectMake(w * 85 / 100, topInset + 14, smallIPhoneWidth, 22);
      button.titleLabel()->font = UIFont::systemFontOfSize(15);
      break;
    case DeviceClass::IPad:
      button.frame = CGRectMake(w * 90 / 100, topInset + 13, 47, 24);
      break;
    case DeviceClass::Other:
      button.frame = CGRectMake(w * 85 / 100, topInset + 13, 47, 24);
      break;
  }
  button.backgroundColor = themeBlue();
  button.layer().cornerRadius = 10;
  button.layer().borderWidth = 1;
  button.layer().borderColor = UIColor::whiteColor();
  button.setTitle("Skip", UIControlStateNormal);
  button.setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
}

NSAttributedString run(const std::string& text, const UIFont& font) {
  return NSAttributedString(text, {font, UIColor::blackColor()});
}

// `refused` runs when the phone does not open the page (or the text is no URL).
void openSettingsURL(const std::string& text, const std::function<void()>& refused) {
  auto url = NSURL::URLWithString(text);
  if (!url) return refused();
  auto& application = UIApplication::sharedApplication();
  // From iOS 10 on, the answer comes later through the completion block, so the block holds its
  // own copy of `refused`; a reference could outlive the caller's function. The older call answers
  // at once through its return value.
  if (systemVersionAtLeast(10)) {
    application.openURL(*url, {}, [refused](bool opened) {
      if (!opened) refused();
    });
  } else if (!application.openURL(*url)) {
    refused();
  }
}

}  // namespace

// The view comes back already on the manual page but without a picture, which the caller sets.
std::shared_ptr<UIImageView> ViewController::makeImageView(double width, double height) {
  auto imageView = std::make_shared<UIImageView>();
  placeOnPage(*ManualViewController->view(), imageView, width, height);
  return imageView;
}

std::shared_ptr<UIButton> ViewController::makeIconButton(const std::string& imageName) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  placeOnPage(*ManualViewController->view(), button, 100, 100);
  // A name with no image leaves a blank button that still takes up its 100 by 100 place.
  // AlwaysOriginal keeps the picture's own colours, which the button's tint would otherwise
  // replace.
  if (auto image = UIImage::imageNamed(imageName)) {
    button->setImage(image->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal),
                     UIControlStateNormal);
  }
  return button;
}

// Joins separate runs so that only the test name is bold, all at the description label's current
// size. "GPS" gives "Tap the icon to start GPS test". `extra` follows with no space added, so it
// must bring its own, and it is used only when `flag` is set.
std::shared_ptr<NSAttributedString> ViewController::makeTapIconDescription(
    const std::string& testName, bool flag, const std::string& extra) {
  const double size = discriptionLabel->font.pointSize();
  const UIFont regular = UIFont::systemFontOfSize(size);
  auto text = std::make_shared<NSAttributedString>(run("Tap the icon to start ", regular));
  text->appendAttributedString(run(testName, UIFont::boldSystemFontOfSize(size)));
  text->appendAttributedString(run(" test", regular));
  // Appending nothing leaves the text as it is.
  if (flag && !extra.empty()) text->appendAttributedString(run(extra, regular));
  return text;
}

// The button has no action and is on no page yet; addSkipButtonToPage() adds both.
std::shared_ptr<UIButton> ViewController::makeSkipButton() {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  styleSkipButton(*button, topInset(), 44);
  return button;
}

// The button carries the test's name and its icon button, so the one handler can tell which test
// is being skipped. The caller still has to put it on a page.
std::shared_ptr<ViewController::MyMainSkipButton> ViewController::makeMainSkipButton(
    const std::shared_ptr<UIButton>& iconButton, const std::string& name) {
  auto button = std::make_shared<MyMainSkipButton>();
  styleSkipButton(*button, topInset(), 42);
  button->name = name;
  button->button = iconButton;
  std::weak_ptr<ViewController> weak = self();
  button->addTarget(
      weak, "buttonActionMainSkiptestWithSender:", [weak](const std::shared_ptr<UIButton>& sender) {
        // The sender arrives as a plain UIButton and is cast back to reach the name and icon
        // button. The weak pointer keeps the button's action from holding the controller alive.
        auto runner = weak.lock();
        auto skip = std::dynamic_pointer_cast<MyMainSkipButton>(sender);
        if (runner && skip) runner->buttonActionMainSkiptestWithSender(*skip);
      });
  return button;
}

void ViewController::setupSettingButton() {
  // Pairs with the frame in setupSkipButton(): both sit at 85 percent of the height with a side
  // margin of 10 percent of the width. At 375 points this one spans 37.5 to 157.5.
  SettingButton->frame = CGRectMake(screenWidth() * 10 / 100, screenHeight() * 85 / 100, 120, 40);
  SettingButton->backgroundColor = themeBlue();
  SettingButton->layer().cornerRadius = 5;
  SettingButton->layer().borderWidth = 1;
  SettingButton->layer().borderColor = themeBlue();
  SettingButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  // Set up again by the tests that show it: one target-action pair, as the platform keeps it.
  const std::string selector = "buttonActionOpenSettingsWithSender:";
  SettingButton->removeTarget(this, selector, UIControlEventTouchUpInside);
  std::weak_ptr<ViewController> weak = self();
  SettingButton->addTarget(weak, selector, [weak](const std::shared_ptr<UIButton>& sender) {
    if (auto runner = weak.lock()) runner->buttonActionOpenSettingsWithSender(*sender);
  });
  // Adding a view that is already on the page brings it to the front, so repeated set-up does not
  // duplicate it.
  ManualViewController->view()->addSubview(SettingButton);
}

void ViewController::setupSkipButton() {
  const double w = screenWidth();
  // The right margin equals the Settings button's left one: at 375 points the frame starts at 375
  // - (37.5 + 100) = 237.5 and ends at 337.5.
  SkipButton->frame = CGRectMake(w - (w * 10 / 100 + 100), screenHeight() * 85 / 100, 100, 40);
  SkipButton->backgroundColor = UIColor::whiteColor();
  SkipButton->layer().cornerRadius = 5;
  SkipButton->layer().borderWidth = 1;
  SkipButton->layer().borderColor = UIColor::redColor();
  SkipButton->setTitleColor(UIColor::redColor(), UIControlStateNormal);
  const std::string selector = "buttonActionBottomSkiptestWithSender:";
  // Must come before addTarget() and name the same selector, so that repeated set-up does not pile
  // up handlers for one tap.
  SkipButton->removeTarget(this, selector, UIControlEventTouchUpInside);
  std::weak_ptr<ViewController> weak = self();
  SkipButton->addTarget(weak, selector, [weak](const std::shared_ptr<UIButton>& sender) {
    if (auto runner = weak.lock()) runner->buttonActionBottomSkiptestWithSender(*sender);
  });
  ManualViewController->view()->addSubview(SkipButton);
}

// Hides the page's controls, then picks the settings page by the title on show. The controls are
// hidden before the request goes out because a refusal can come back at once, and showAgain must
// have the last word.
void ViewController::buttonActionOpenSettingsWithSender(UIButton& sender) {
  // A page the phone does not open must not leave the test without a way on: what the tap hid
  // comes back.
  std::weak_ptr<ViewController> weak = self();
  // Built before anything is hidden, since it records whether the title view was visible; built
  // later, it would record it as hidden. The attempt number is recorded too, so a late refusal
  // does not bring these buttons back on a following test's page.
  const auto showAgain = [weak, attempt = currentAttempt(), titleViewShown = !GPSTitleView->hidden] {
    auto runner = weak.lock();
    if (!runner || !runner->isCurrentAttempt(attempt)) return;
    runner->SettingButton->hidden = false;
    runner->SkipButton->hidden = false;
    runner->GPSTitleView->hidden = !titleViewShown;
  };
  sender.hidden = true;
  SkipButton->hidden = true;
  GPSTitleView->hidden = true;
  const std::string pageTitle = titlelabelTest->text();
  if (pageTitle == kTitleGPS) {
    openSettingsURL("App-Prefs:root=Privacy", showAgain);
  } else if (pageTitle == kTitleFingerprintSensor || pageTitle == kTitleFaceID) {
    openSettingsURL("App-Prefs:root=TOUCHID_PASSCODE", showAgain);
  }
}

// Only reads the permission and raises no prompt. An answer the user has not given yet counts as
// not granted.
bool ViewController::isMicrophonePermissionGranted() {
  return AVAudioSession::sharedInstance()->recordPermission() ==
         AVAudioSessionRecordPermission::Granted;
}

// runHandBackChecks() dereferences the result without a check, so this must not return null. The
// size is the cached infoFontSize(), not the label's current one.
std::shared_ptr<NSAttributedString> ViewController::automaticTestsCompletedText() {
  const double size = infoFontSize();
  auto text = std::make_shared<NSAttributedString>(
      run("Automatic Tests completed\n\nTap ", UIFont::systemFontOfSize(size)));
  text->appendAttributedString(run("Manual Tests ", UIFont::boldSystemFontOfSize(size)));
  text->appendAttributedString(run("to proceed.", UIFont::systemFontOfSize(size)));
  return text;
}

// The indicator comes back placed but not spinning; the caller starts it and later removes it.
std::shared_ptr<UIActivityIndicatorView> ViewController::makeActivityIndicator(
    const std::shared_ptr<UIView>& view) {
  // The Large style exists only from iOS 13 on; older systems get WhiteLarge. The colour set below
  // applies to both.
  auto indicator = std::make_shared<UIActivityIndicatorView>(
      systemVersionAtLeast(13) ? UIActivityIndicatorViewStyle::Large
                               : UIActivityIndicatorViewStyle::WhiteLarge);
  indicator->color = themeBlue();
  indicator->backgroundColor = UIColor::clearColor();
  indicator->translatesAutoresizingMaskIntoConstraints = false;
  view->addSubview(indicator);
  // Offsets grow downwards, so the negative constant lifts the indicator's lower edge 75 points
  // above the view's bottom, or 100 on an iPad.
  NSLayoutConstraint::activateConstraints({
      indicator->bottomAnchor().constraintEqualToAnchor(view->bottomAnchor(),
                                                        modelIsIPad() ? -100 : -75),
      indicator->centerXAnchor().constraintEqualToAnchor(view->centerXAnchor()),
  });
  return indicator;
}

// Both answers are tied to the attempt that is current when the alert is built, not when it is
// tapped. Build it during the attempt it asks about, or its buttons will do nothing. The caller
// presents it.
std::shared_ptr<UIAlertController> ViewController::makeRetryAlert(
    const std::string& alertTitle, std::function<void(ViewController&)> yes,
    std::function<void(ViewController&)> no) {
  auto alert = UIAlertController::alertControllerWithTitle(alertTitle, "Do you want to retry?",
                                                           UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle("Yes", UIAlertActionStyle::Default,
                                                  answerInAttempt(std::move(yes))));
  alert->addAction(UIAlertAction::actionWithTitle("No", UIAlertActionStyle::Default,
                                                  answerInAttempt(std::move(no))));
  return alert;
}

// `selector` names the target-action pair, while the call itself goes through the member pointer
// `action`. The button is also kept in tempUiButton, which therefore refers only to the latest one
// added.
std::shared_ptr<UIButton> ViewController::addSkipButtonToPage(
    const std::string& selector, void (ViewController::*action)(UIButton&)) {
  auto skip = makeSkipButton();
  std::weak_ptr<ViewController> weak = self();
  skip->addTarget(weak, selector, [weak, action](const std::shared_ptr<UIButton>& sender) {
    if (auto runner = weak.lock()) ((*runner).*action)(*sender);
  });
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
  return skip;
}

// Looks at the page's direct children only. The cast also matches classes derived from
// UIImageView, and GPSTitleView goes too if it is on the page. Icon buttons stay, as they are
// UIButtons.
void ViewController::removePageImageViews() {
  for (const auto& subview : ManualViewController->view()->subviews()) {
    if (std::dynamic_pointer_cast<UIImageView>(subview)) subview->removeFromSuperview();
  }
}

// Reuses the one count label, so its look and frame are set again at each call.
void ViewController::showCentredCountLabel() {
  Countlabelinfo->hidden = false;
  Countlabelinfo->backgroundColor = UIColor::whiteColor();
  Countlabelinfo->textColor = themeBlue();
  // Full width and 150 points high, centred vertically: on a 667-point screen it runs from 258.5
  // to 408.5.
  Countlabelinfo->frame = CGRectMake(0, (screenHeight() - 150) / 2, screenWidth(), 150);
  Countlabelinfo->textAlignment = NSTextAlignment::Center;
  // Zero lifts the limit on lines, so long text wraps inside the frame.
  Countlabelinfo->numberOfLines = 0;
  ManualViewController->view()->addSubview(Countlabelinfo);
}

}  // namespace dvz
