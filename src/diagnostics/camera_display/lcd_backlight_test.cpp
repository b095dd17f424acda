// LCD Backlight: without a tap, the screen's brightness climbs from 0 to full in steps of 0.25 and
// falls back, shown on a level bar; then the brightness is set to 0.75 and the operator says
// whether the backlight followed. The dispatcher starts the test once the page is on screen.
#include "core/screen_constants.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/runner_actions.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

constexpr Duration kStepTime = milliseconds(750);
// These names identify the pending steps; scheduling and cancelling must use the same one, or a
// step would survive its cancellation.
const std::string kIncrease = "incBrightness";
const std::string kDecrease = "decBrightness";
const UIColor kLevelColour = UIColor::colorWithRed(0.86, 0.08, 0.24, 1);

}  // namespace

void ViewController::startLCDBacklightTest() {
  titlelabelTest->setText("LCD Backlight");
  const double size = discriptionLabel->font.pointSize();
  NSAttributedString text("Brightness will change automatically to check ",
                          {UIFont::systemFontOfSize(size), UIColor::blackColor()});
  text.appendAttributedString(NSAttributedString(
      "LCD Backlight", {UIFont::boldSystemFontOfSize(size), UIColor::blackColor()}));
  discriptionLabel->setAttributedText(text);

  auto page = ManualViewController->view();
  auto skip = makeSkipButton();
  addRunnerTarget(*this, *skip, "buttonActionSkipBrightnessTestWithSender:",
                  [](ViewController& r, UIButton& sender) {
                    r.buttonActionSkipBrightnessTestWithSender(sender);
                  });
  page->addSubview(skip);
  tempUiButton = skip;

  UIApplication::sharedApplication().idleTimerDisabled = true;
  bTap = false;

  const double h = modelIsIPad() ? 80 : 60;
  // The bar spans the screen less 20 points on each side: 350 points on a screen 390 wide.
  brightProgressBar->frame = CGRectMake(20, (screenHeight() - h) / 2, screenWidth() - 40, h);
  brightProgressBar->setCenter(view()->center());
  brightProgressBar->setProgress(0, false);
  brightProgressBar->trackTintColor = UIColor::lightGrayColor();
  brightProgressBar->progressTintColor = kLevelColour;
  page->addSubview(brightProgressBar);

  page->addSubview(brightnessLabel);
  brightnessLabel->textAlignment = NSTextAlignment::Center;
  brightnessLabel->textColor = themeBlue();
  // Lets the constraints below place the label; otherwise its autoresizing mask would add
  // conflicting ones.
  brightnessLabel->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints({
      brightnessLabel->centerXAnchor().constraintEqualToAnchor(page->centerXAnchor()),
      brightnessLabel->bottomAnchor().constraintEqualToAnchor(brightProgressBar->topAnchor(), -10),
      brightnessLabel->leadingAnchor().constraintEqualToAnchor(page->leadingAnchor(), 10),
      brightnessLabel->trailingAnchor().constraintEqualToAnchor(page->trailingAnchor(), -10),
  });
  brightnessLabel->setText("Increasing brightness level");

  // The start-up is a chain in which each delay begins when the one before it fires: brightness 0
  // at 200 ms, the next stage at 450 ms, and the first incBrightness at 950 ms.
  afterInAttempt(milliseconds(200), [](ViewController& r) {
    UIScreen::mainScreen().setBrightness(0);
    r.afterInAttempt(milliseconds(250), [](ViewController& later) {
      later.performInAttempt(kIncrease, milliseconds(500), &ViewController::incBrightness);
    });
  });
}

// The block reads bLevel when it runs, not when it is queued. The callers change bLevel right
// after queuing, so the bar and the screen show the new level: called at 0, incBrightness then
// adds 0.25, and 0.25 is what appears.
void ViewController::queueBrightnessLevelUpdate(const std::string& text) {
  std::weak_ptr<ViewController> weak = self();
  dispatchAsync([weak, text] {
    auto r = weak.lock();
    if (!r) return;
    r->brightProgressBar->setProgress(r->bLevel, false);
    r->brightnessLabel->setText(text);
    UIScreen::mainScreen().setBrightness(r->bLevel);
  });
}

// Each call raises the level by one step and books the next. From 0 the calls reach 0.25, 0.5,
// 0.75 and 1.0; the fourth also hands over to decBrightness.
void ViewController::incBrightness() {
  if (bLevel < 1.0F) {
    queueBrightnessLevelUpdate("Increasing brightness level");
    bLevel += 0.25F;
    performInAttempt(kIncrease, kStepTime, &ViewController::incBrightness);
  }
  // A separate check and not an else, because the step above may just have reached 1.0. It then
  // cancels the increase booked in this same call, so that the two directions do not run together.
  if (bLevel >= 1.0F) {
    MainQueue::main().cancelPreviousPerformRequests(this, kIncrease);
    tempUiButton->removeFromSuperview();  // from here on the test cannot be skipped
    performInAttempt(kDecrease, kStepTime, &ViewController::decBrightness);
  }
}

// Mirror of the climb: from 1.0 five calls give 0.75, 0.5, 0.25, 0 and -0.25. The value below zero
// is the end mark, which lets the level 0 last a full step before the test closes.
void ViewController::decBrightness() {
  if (bLevel <= 1.0F) {
    queueBrightnessLevelUpdate("Decreasing brightness level");
    bLevel -= 0.25F;
    performInAttempt(kDecrease, kStepTime, &ViewController::decBrightness);
  }
  // The exact comparison works because 0.25 and its multiples have exact float values. A step such
  // as 0.1 would build up rounding errors and could miss the end mark.
  if (bLevel == -0.25F) {
    MainQueue::main().cancelPreviousPerformRequests(this, kDecrease);
    std::weak_ptr<ViewController> weak = self();
    const std::uint64_t attempt = currentAttempt();
    // Queued and not called directly, so that it follows the level update queued above. Otherwise
    // that update would run afterwards and replace the final brightness of 0.75.
    dispatchAsync([weak, attempt] {
      auto r = weak.lock();
      if (r && r->isCurrentAttempt(attempt)) r->endLCDBacklightTest();
    });
  }
}

void ViewController::endLCDBacklightTest() {
  brightProgressBar->removeFromSuperview();
  brightnessLabel->removeFromSuperview();
  UIScreen::mainScreen().setBrightness(0.75);
  // The climb starts from whatever bLevel holds, so a retry needs it back at 0.
  bLevel = 0;
  std::weak_ptr<ViewController> weak = self();
  const std::uint64_t attempt = currentAttempt();
  // The question waits for the page to finish closing, since UIKit does not present reliably from
  // a controller whose earlier page is still being dismissed.
  ManualViewController->dismissViewControllerAnimated(true, [weak, attempt] {
    auto r = weak.lock();
    if (!r || !r->isCurrentAttempt(attempt)) return;
    r->presentViewController(
        makeAttemptAlert(
            *r, "LCD Backlight", "Is LCD backlight changing automatically?",
            {{"Yes",
              [](ViewController& v) {
                v.reportVerdictAndContinue("*%Hello#LCD Backlight#pass#%*", "M_LCD Backlight#Pass");
              }},
             {"No",
              [](ViewController& v) {
                v.reportVerdictAndContinue("*%Hello#LCD Backlight#fail#%*", "M_LCD Backlight#Fail");
              }},
             {"Retry", [](ViewController& v) { v.restartCurrentTest(); }}}),
        true);
  });
}

void ViewController::buttonActionSkipBrightnessTestWithSender(UIButton& sender) {
  // Ending the attempt also stops the two start-up delays: no step of the test runs after this.
  if (!endAttempt()) return;
  // Either step may be pending, depending on when the tap came, so both names are cancelled.
  MainQueue::main().cancelPreviousPerformRequests(this, kIncrease);
  MainQueue::main().cancelPreviousPerformRequests(this, kDecrease);
  bRetap = false;
  sender.removeFromSuperview();
  brightnessLabel->removeFromSuperview();
  brightProgressBar->removeFromSuperview();
  // A skipped test leaves the screen at half brightness, while a completed one leaves it at 0.75.
  UIScreen::mainScreen().setBrightness(0.5);
  ManualViewController->dismissViewControllerAnimated(true);
  sendMessage("*%Hello#LCD Backlight#skip#%*");
  TestResult.push_back("M_LCD Backlight#Skip");
  startNextTest();
}

}  // namespace dvz
