/*
 * Exercises the helpers that act as a user: finding buttons and labels on the front screen and
 * tapping them. The fixture shows a root controller whose panel holds one button, and the button's
 * action counts taps. Tests then change what is visible or enabled and check both the helper's
 * return value and the effect on the actions. A successful tap goes through the button's
 * touch-down and touch-up events, so highlighting and event order can be observed from inside the
 * handlers.
 */
#include "platform/ui/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

class UIDriverTest : public UITest {
 protected:
  // Members are initialised in the order they are declared, so `root` has to stay above `window`,
  // whose initialiser shows it.
  std::shared_ptr<RecordingController> root = controller("root");
  std::shared_ptr<UIWindow> window = show(root);
  std::shared_ptr<UIView> panel = std::make_shared<UIView>(CGRectMake(0, 400, 390, 200));
  std::shared_ptr<UIButton> button = UIButton::buttonWithType(UIButtonType::System);
  int taps = 0;

  UIDriverTest() {
    root->view()->addSubview(panel);
    button->frame = CGRectMake(135, 50, 120, 45);
    button->setTitle("Manual Tests", UIControlStateNormal);
    button->addTarget({}, "buttonActionManualWithSender:", [this](const UIButtonPtr& sender) {
      EXPECT_EQ(sender, button);
      ++taps;
    });
    panel->addSubview(button);
  }
};

TEST_F(UIDriverTest, OnlyAnEnabledButtonVisibleOnTheFrontScreenCanBeTapped) {
  auto page = fullScreen("page");
  // Each case pairs one obstacle with the step that undoes it, so that all cases can share the
  // same fixture.
  struct Case {
    const char* name;
    std::function<void()> arrange, restore;
  };
  const Case cases[] = {
      {"button hidden", [&] { button->hidden = true; }, [&] { button->hidden = false; }},
      {"superview hidden", [&] { panel->hidden = true; }, [&] { panel->hidden = false; }},
      {"transparent", [&] { panel->alpha = 0; }, [&] { panel->alpha = 1; }},
      {"disabled", [&] { button->enabled = false; }, [&] { button->enabled = true; }},
      {"removed from the screen", [&] { button->removeFromSuperview(); },
       [&] { panel->addSubview(button); }},
      {"covered by a presented page", [&] { root->presentViewController(page, false); },
       [&] { root->dismissViewControllerAnimated(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    EXPECT_FALSE(tapButtonWithTitle("Manual Tests"));
    // Tapping by pointer skips the search by title, so the tap itself has to refuse an unreachable
    // button too.
    EXPECT_FALSE(tapButton(button));
    EXPECT_EQ(taps, 0);
    c.restore();
    // The same tap works once the obstacle is gone, so the refusal came from that obstacle and not
    // from something left over from an earlier case.
    EXPECT_TRUE(tapButtonWithTitle("Manual Tests"));
    EXPECT_EQ(taps, 1);
    taps = 0;
  }
}

TEST_F(UIDriverTest, ATapFiresTouchDownThenTouchUpInside) {
  std::vector<std::string> events;
  button->addTarget(
      {}, "down:",
      [&](const UIButtonPtr& b) {
        // Read inside the handler because the highlight lasts only for the touch; after the tap it
        // is off again.
        events.push_back(b->highlighted ? "down (highlighted)" : "down");
      },
      UIControlEventTouchDown);
  button->addTarget({}, "up:", [&](const UIButtonPtr&) { events.push_back("up"); });
  EXPECT_TRUE(tapButton(button));
  EXPECT_THAT(events, ElementsAre("down (highlighted)", "up"));
  EXPECT_FALSE(button->highlighted);
  // Selectors are listed in the order they were added and for the given event only. "up:" was
  // added without naming an event and lands under touch-up inside, while "down:" is absent.
  EXPECT_THAT(button->actionSelectors(UIControlEventTouchUpInside),
              ElementsAre("buttonActionManualWithSender:", "up:"));
}

TEST_F(UIDriverTest, ActionsOfADeadTargetDoNotRun) {
  auto target = std::make_shared<int>(0);
  auto other = UIButton::buttonWithType(UIButtonType::Custom);
  int runs = 0;
  other->addTarget(target, "act:", [&](const UIButtonPtr&) { ++runs; });
  other->sendActionsForControlEvents(UIControlEventTouchUpInside);
  // Drops the only owner. The button must not keep its target alive, or the second send would
  // raise the count to 2.
  target.reset();
  other->sendActionsForControlEvents(UIControlEventTouchUpInside);
  EXPECT_EQ(runs, 1);
}

TEST_F(UIDriverTest, FindsOnlyVisibleLabelsOfTheFrontScreen) {
  auto label = std::make_shared<UILabel>();
  label->setText("Starting QuellMar Devezo Devizevivod");
  panel->addSubview(label);
  EXPECT_EQ(findLabelWithText("Starting QuellMar Devezo Devizevivod"), label);
  EXPECT_EQ(findLabelContaining("QuellMar"), label);
  // The button's own title is on screen as well but is not listed among the labels.
  EXPECT_THAT(visibleLabelTexts(), ElementsAre("Starting QuellMar Devezo Devizevivod"));
  label->hidden = true;
  EXPECT_EQ(findLabelWithText("Starting QuellMar Devezo Devizevivod"), nullptr);
  EXPECT_EQ(topScreenController(), root);
}

}  // namespace
}  // namespace dvz::uitest
