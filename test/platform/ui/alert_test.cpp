/*
 * Takes alerts through presentation, taps and dismissal. The fixture builds an alert whose
 * handlers write to the log, and the tests present it on the root controller, tap an action on the
 * alert itself or by title through the driver, then look at the log and at what is still
 * presented. The rule behind most checks is the order of a tap: the alert is dismissed first and
 * the handler runs afterwards.
 */
#include "platform/ui/alert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/driver.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

class UIAlertTest : public UITest {
 protected:
  // Members are initialized in the order they are declared, so root has to stay above window,
  // which shows it.
  std::shared_ptr<RecordingController> root = controller("root");
  std::shared_ptr<UIWindow> window = show(root);

  std::shared_ptr<UIAlertController> verdictAlert() {
    auto alert = UIAlertController::alertControllerWithTitle("Earpiece", "Is earpiece working?",
                                                             UIAlertControllerStyle::Alert);
    for (const char* title : {"Yes", "No", "Retry"}) {
      // The title is captured as a pointer, which stays valid because it points to a string
      // literal. The suffix is added only if the alert is still up, so a bare "handler No" in the
      // log proves that it was dismissed first.
      alert->addAction(UIAlertAction::actionWithTitle(
          title, UIAlertActionStyle::Default, [this, title](const UIAlertActionPtr& action) {
            EXPECT_EQ(action->title(), title);
            // The alert is gone before the handler runs, so the handler may present again.
            log_.push_back(std::string("handler ") + title +
                           (root->presentedViewController() ? " (alert still shown)" : ""));
          }));
    }
    return alert;
  }
};

TEST_F(UIAlertTest, TappingAnActionDismissesTheAlertThenRunsItsHandler) {
  auto alert = verdictAlert();
  root->presentViewController(alert, true);
  advanceMs(300);
  ASSERT_EQ(topAlert(), alert);

  EXPECT_TRUE(alert->tapAction("No"));
  EXPECT_THAT(takeLog(), ElementsAre("handler No"));
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(topAlert(), nullptr);
  EXPECT_FALSE(alert->tapAction("Yes"));  // no longer presented
  // takeLog emptied the log above, so this shows that the refused tap ran no handler.
  EXPECT_THAT(log_, ::testing::IsEmpty());
}

TEST_F(UIAlertTest, AHandlerCanPresentTheNextAlertAtOnce) {
  auto first = verdictAlert();
  auto second = verdictAlert();
  first->addAction(UIAlertAction::actionWithTitle(
      "Again", UIAlertActionStyle::Default,
      [&](const UIAlertActionPtr&) { root->presentViewController(second, true); }));
  root->presentViewController(first, true);
  EXPECT_TRUE(tapButtonWithTitle("Again"));
  EXPECT_EQ(root->presentedViewController(), second);
  // UIKit logs a warning when a controller presents while it is already presenting something. An
  // empty console means the first alert was out of the way in time.
  EXPECT_TRUE(Console::lines().empty());
}

TEST_F(UIAlertTest, AnAlertInFrontTakesTheTapsAndBlocksTheScreenUnderIt) {
  auto button = UIButton::buttonWithType(UIButtonType::System);
  // The button has the same title as an action of the alert, so the same tap by title goes to the
  // alert while it is up and to the button afterwards.
  button->setTitle("Yes", UIControlStateNormal);
  button->frame = CGRectMake(0, 0, 100, 40);
  int buttonTaps = 0;
  button->addTarget({}, "tapped:", [&](const UIButtonPtr&) { ++buttonTaps; });
  root->view()->addSubview(button);

  auto alert = verdictAlert();
  root->presentViewController(alert, false);
  EXPECT_FALSE(tapButton(button));
  EXPECT_FALSE(tapButtonWithTitle("Open Settings"));  // not an action of the alert
  EXPECT_TRUE(tapButtonWithTitle("Yes"));
  EXPECT_THAT(takeLog(), ElementsAre("handler Yes"));
  EXPECT_EQ(buttonTaps, 0);
  EXPECT_TRUE(tapButtonWithTitle("Yes"));  // now the screen's own button
  EXPECT_EQ(buttonTaps, 1);
}

TEST_F(UIAlertTest, ActionsKeepTheirOrderAndStyle) {
  auto alert = verdictAlert();
  alert->addAction(UIAlertAction::actionWithTitle("Cancel", UIAlertActionStyle::Cancel, nullptr));
  std::vector<std::string> titles;
  for (const auto& a : alert->actions()) titles.push_back(a->title());
  EXPECT_THAT(titles, ElementsAre("Yes", "No", "Retry", "Cancel"));
  EXPECT_EQ(alert->actions().back()->style(), UIAlertActionStyle::Cancel);
  EXPECT_EQ(alert->preferredStyle(), UIAlertControllerStyle::Alert);
  root->presentViewController(alert, false);
  EXPECT_TRUE(alert->tapAction("Cancel"));  // an action without handler only dismisses
  EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace dvz::uitest
