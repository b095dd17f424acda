/*
 * Compares the text that `renderScreen` gives for a screen with the exact text expected. Views
 * become lines ordered by their place on the screen, and hidden or empty ones give none. An alert
 * is drawn as a box below the screen it covers, while a full-screen page replaces that screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert.h"
#include "platform/ui/button.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_view.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using UIRenderTest = UITest;

// The views are added in an order that differs from their positions, so the expected text can only
// come from sorting by frame: tops at 47, 60, 112, 342 and 696.3.
TEST_F(UIRenderTest, RendersTheVisibleScreenInReadingOrderThenTheAlert) {
  // The name is registered before `imageNamed` asks for it below, and the image's line shows that
  // same name.
  UIImage::registerAssetName("quellmarlog");
  auto root = std::make_shared<UIViewController>();
  auto window = show(root);
  auto view = root->view();

  auto progress = std::make_shared<UIProgressView>(UIProgressViewStyle::Bar);
  progress->frame = CGRectMake(40, 696.3, 310, 3);
  // The bar has twenty cells, so 0.1 fills two of them. The full value is shown at once, although
  // the change is asked for with animation.
  progress->setProgress(0.1f, true);
  auto hiddenButton = UIButton::buttonWithType(UIButtonType::System);
  hiddenButton->setTitle("Manual Tests", UIControlStateNormal);
  hiddenButton->frame = CGRectMake(135, 717, 120, 45);
  // Its frame lies on the screen and it has a title, so only this flag keeps it out of the text.
  hiddenButton->hidden = true;
  auto logo = std::make_shared<UIImageView>(UIImage::imageNamed("quellmarlog"));
  logo->frame = CGRectMake(115, 342, 160, 160);
  auto info = std::make_shared<UILabel>(CGRectMake(5, 112, 380, 40));
  info->setText("Starting QuellMar Devezo Devizevivod");
  auto skip = UIButton::buttonWithType(UIButtonType::Custom);
  skip->setTitle("Skip", UIControlStateNormal);
  skip->frame = CGRectMake(331, 60, 47, 24);
  auto title = std::make_shared<UILabel>(CGRectMake(0, 47, 390, 50));
  title->setText("QuellMar Devezo Devizevivod");
  auto empty = std::make_shared<UILabel>(CGRectMake(0, 0, 10, 10));  // no text: no line
  for (const auto& v :
       std::vector<UIViewPtr>{progress, hiddenButton, logo, info, skip, title, empty}) {
    view->addSubview(v);
  }

  EXPECT_EQ(renderScreen(),
            "== UIViewController ==\n"
            "QuellMar Devezo Devizevivod\n"
            "[Skip]\n"
            "Starting QuellMar Devezo Devizevivod\n"
            "(image quellmarlog)\n"
            "[##------------------] 0.10\n");

  auto alert = UIAlertController::alertControllerWithTitle(
      "Live Call", "Are you able to make a call?", UIAlertControllerStyle::Alert);
  // The handlers are null because the actions are only drawn here, never tapped.
  for (const char* t : {"Yes", "No", "Retry"}) {
    alert->addAction(UIAlertAction::actionWithTitle(t, UIAlertActionStyle::Default, nullptr));
  }
  root->presentViewController(alert, true);
  // The button changes while the alert is up, and the text under the box must show it. The box
  // fits its longest line, the 28-character message, and pads the others to that width.
  skip->enabled = false;
  EXPECT_EQ(renderScreen(),
            "== UIViewController ==\n"
            "QuellMar Devezo Devizevivod\n"
            "[Skip] (disabled)\n"
            "Starting QuellMar Devezo Devizevivod\n"
            "(image quellmarlog)\n"
            "[##------------------] 0.10\n"
            "+------------------------------+\n"
            "| Live Call                    |\n"
            "| Are you able to make a call? |\n"
            "| [Yes] [No] [Retry]           |\n"
            "+------------------------------+\n");
}

// Both controllers print the same heading, so the missing "runner" line is what tells the page
// from the root.
TEST_F(UIRenderTest, AFullScreenPageHidesTheScreenUnderIt) {
  auto root = std::make_shared<UIViewController>();
  auto window = show(root);
  auto under = std::make_shared<UILabel>();
  under->setText("runner");
  root->view()->addSubview(under);
  auto page = std::make_shared<UIViewController>();
  page->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  // The queue is not run before rendering: the page counts as the visible screen as soon as the
  // call returns.
  root->presentViewController(page, false);
  auto text = std::make_shared<UILabel>();
  // The line break in the text is kept, so one label gives two lines.
  text->setText("Tap the icon to start\nVibration test");
  page->view()->addSubview(text);
  EXPECT_EQ(renderScreen(), "== UIViewController ==\nTap the icon to start\nVibration test\n");
}

// No test body calls `show` here, so the fixture alone must leave no screen behind from earlier
// tests.
TEST_F(UIRenderTest, NothingShownWithoutAWindow) { EXPECT_EQ(renderScreen(), "(no screen)\n"); }

}  // namespace
}  // namespace dvz::uitest
