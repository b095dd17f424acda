// Screen Damage on the virtual clock: the two boxes, the confirmation 350 ms after a tap, "change"
// and "keep" with the reversed verdict, the Skip, a second tap before the confirmation, the
// answers' spacing and a second run of the test.
#include "core/screen_constants.h"
#include "display_fixture.h"
#include "platform/device/device_info.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;

const char* const kList = "M_Screen Damage#G_Overall Grading#";
// The question is the alert's title and its message is empty, hence the two blanks after the
// slash.
const char* const kConfirm = "Do you want to change the selection? /  [Yes, No]";
// The operator's taps on the two boxes, which show only their images.
const char* const kTapYesBox = "tap \"unchecked_\" 1";
// The number counts the clear boxes on the page, so 2 means the No box only while both are clear.
// With the Yes box checked, the No box is the first and only match.
const char* const kTapNoBox = "tap \"unchecked_\" 2";

class ScreenDamageTest : public DisplayTest {
 protected:
  void startTest(const std::string& list = kList) {
    ASSERT_TRUE(startManual(list));
    // Takes the Running message away, so later checks begin with the verdict.
    EXPECT_THAT(messages(), ElementsAre("*%Hello#Screen Damage#Running#%*"));
  }
  static std::string imageOf(const UIButton& box) {
    auto image = box.currentImage();
    return image ? image->name() : "(none)";
  }
  // "checked_/unchecked_" for the Yes and No boxes.
  std::string boxes() const {
    // Reads the runner's two buttons directly, so the test must have been started.
    return imageOf(*runner->buttonOne) + "/" + imageOf(*runner->buttonTwo);
  }
  // Taps a box and lets the confirmation come.
  void choose(const char* tapBox) {
    // Both boxes have to be clear before the call, since the taps go by position. 349 + 1 = 350 ms
    // shows that the confirmation comes neither early nor late.
    op(tapBox);
    advance(349);
    EXPECT_EQ(alertText(), "(no alert)");
    advance(1);
    EXPECT_EQ(alertText(), kConfirm);
  }
};

TEST_F(ScreenDamageTest, TheQuestionShowsTwoClearBoxesAndASkip) {
  startTest();
  EXPECT_EQ(title(), "Screen Damage");
  EXPECT_EQ(description(), "Is screen of the device damaged?");
  EXPECT_EQ(boxes(), "unchecked_/unchecked_");
  EXPECT_TRUE(shows("[Skip]"));
  EXPECT_THAT(screen(), ::testing::HasSubstr("[image unchecked_]\nYes\n[image unchecked_]\nNo\n"));
  EXPECT_EQ(runner->buttonOne->tintColor, UIColor::blackColor());
  EXPECT_EQ(runner->buttonOne->contentMode, UIViewContentMode::Center);
  EXPECT_EQ(runner->buttonOne->imageView()->contentMode, UIViewContentMode::ScaleAspectFit);
}

// The verdict is reversed against the wording: Yes means that the screen is damaged and so fails
// the test.
TEST_F(ScreenDamageTest, AConfirmedYesBoxFailsAndAConfirmedNoBoxPasses) {
  struct Case {
    const char* tap;
    const char* selected;
    const char* message;
    const char* record;
  };
  const Case cases[] = {
      {kTapYesBox, "checked_/unchecked_", "*%Hello#Screen Damage#fail#%*", "M_Screen Damage#Fail"},
      {kTapNoBox, "unchecked_/checked_", "*%Hello#Screen Damage#pass#%*", "M_Screen Damage#Pass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    resetEverything();
    startTest();
    // One side is made a std::string so that the text is compared and not the addresses of two
    // literals.
    const bool yesBox = std::string(c.tap) == kTapYesBox;
    choose(c.tap);
    EXPECT_EQ(boxes(), c.selected);
    const auto& tapped = yesBox ? runner->buttonOne : runner->buttonTwo;
    const auto& other = yesBox ? runner->buttonTwo : runner->buttonOne;
    EXPECT_EQ(tapped->tintColor, themeBlue());
    EXPECT_EQ(other->tintColor, UIColor::blackColor());
    EXPECT_TRUE(runner->tempUiButton->hidden) << "no Skip once a box is selected";
    EXPECT_EQ(frontAlert()->presentingViewController(), runner->ManualViewController);
    // Checking a box alone reports nothing; the verdict waits for the confirmation.
    EXPECT_TRUE(messages().empty());

    // This is the alert's No, "do not change", which keeps the selection. It is not the No box.
    op("tap \"No\"");
    EXPECT_THAT(messages(), ElementsAre(c.message));
    EXPECT_THAT(records(), ElementsAre(c.record));
    // The boxes have to leave the page, or the next test would show them.
    EXPECT_FALSE(runner->buttonOne->superview());
    EXPECT_FALSE(runner->buttonTwo->superview());
    EXPECT_TRUE(gradingShown());
  }
}

TEST_F(ScreenDamageTest, ATapFlashesTheBoxForAQuarterSecond) {
  startTest();
  op(kTapYesBox);
  auto pulse = layerAnimationForKey(*runner->buttonOne, "ColorPulse");
  ASSERT_TRUE(pulse);
  EXPECT_EQ(pulse->keyPath, "backgroundColor");
  EXPECT_EQ(pulse->fromValue, themeBlue());
  EXPECT_EQ(pulse->duration, 0.25);
  // The flash is over at 250 ms, 100 ms before the confirmation appears, and its animation is
  // taken off the layer.
  advance(250);
  EXPECT_FALSE(layerAnimationForKey(*runner->buttonOne, "ColorPulse"));
}

TEST_F(ScreenDamageTest, ChangingTheSelectionClearsTheBoxesAndBringsTheSkipBack) {
  startTest();
  choose(kTapYesBox);
  // The alert's Yes discards the selection: both boxes are clear again and no verdict is sent.
  op("tap \"Yes\"");
  EXPECT_EQ(boxes(), "unchecked_/unchecked_");
  EXPECT_TRUE(shows("[Skip]"));
  EXPECT_EQ(alertText(), "(no alert)");
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(records().empty());

  // The second choice runs through the full 350 ms again, and the result follows this box and not
  // the first one.
  choose(kTapNoBox);
  op("tap \"No\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Screen Damage#pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Screen Damage#Pass"));
}

TEST_F(ScreenDamageTest, ASecondBoxTapBeforeTheConfirmationDoesNothing) {
  startTest();
  op(kTapYesBox);
  advance(100);
  op("tap \"unchecked_\"");  // the No box, the only clear one
  EXPECT_EQ(boxes(), "checked_/unchecked_");
  // 100 + 250 = 350 ms from the first tap, so the second tap has not restarted the delay.
  advance(250);
  EXPECT_EQ(alertText(), kConfirm);
  op("tap \"No\"");
  // A confirmation for the second tap would have been due 450 ms after the first one, so this wait
  // would show it.
  advance(1000);
  EXPECT_EQ(alertText(), "(no alert)") << "one confirmation only";
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Screen Damage#fail#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Screen Damage#Fail"));
}

TEST_F(ScreenDamageTest, SkipTakesTheAnswersAwayAndEndsTheTest) {
  startTest();
  op("tap \"Skip\"");
  EXPECT_THAT(records(), ElementsAre("M_Screen Damage#Skip"));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Screen Damage#Skip#%*"));
  // The answers stand in stack views placed directly on the page, so looking at the direct
  // subviews is enough.
  for (const auto& view : runner->ManualViewController->view()->subviews()) {
    EXPECT_FALSE(std::dynamic_pointer_cast<UIStackView>(view)) << "a stack view stayed";
  }
  EXPECT_TRUE(gradingShown());
}

TEST_F(ScreenDamageTest, TheAnswersStandFurtherApartOnAnIPad) {
  struct Case {
    const char* machine;
    double spacing;
  };
  const Case cases[] = {{"iPhone14,5", 100}, {"iPad13,1", 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    resetEverything();
    // Set after the reset and before the start, so that the page is laid out for this machine.
    currentDeviceInfo().machine = c.machine;
    startTest();
    runner->ManualViewController->view()->layoutIfNeeded();
    const auto yesRow = runner->buttonOne->superview(), noRow = runner->buttonTwo->superview();
    // Fatal, because both rows are dereferenced next.
    ASSERT_TRUE(yesRow && noRow);
    // The gap runs from the right edge of the Yes row to the left edge of the No row. With a row
    // 60 wide, the left edges are 160 points apart on the phone and 260 on the iPad.
    EXPECT_EQ(noRow->frame.minX() - yesRow->frame.maxX(), c.spacing);
    EXPECT_EQ(yesRow->frame.size.width, 60);
  }
}

TEST_F(ScreenDamageTest, ASecondRunShowsClearBoxesAndATapActsOnce) {
  // The same token twice, so the second run meets whatever the first one left on the buttons.
  startTest("M_Screen Damage#M_Screen Damage#G_Overall Grading#");
  choose(kTapYesBox);
  op("tap \"No\"");
  EXPECT_THAT(messages(),
              ElementsAre("*%Hello#Screen Damage#fail#%*", "*%Hello#Screen Damage#Running#%*"));
  EXPECT_EQ(boxes(), "unchecked_/unchecked_");
  // If the second run added its action on top of the first, there would be two here and one tap
  // would act twice.
  EXPECT_EQ(runner->buttonOne->actionSelectors(UIControlEventTouchUpInside).size(), 1u);
  choose(kTapNoBox);
  op("tap \"No\"");
  // Unlike the messages, the records are not emptied by reading, so both runs' results stand here
  // in order.
  EXPECT_THAT(records(), ElementsAre("M_Screen Damage#Fail", "M_Screen Damage#Pass"));
  EXPECT_TRUE(gradingShown());
}

}  // namespace
}  // namespace dvz::apptest
