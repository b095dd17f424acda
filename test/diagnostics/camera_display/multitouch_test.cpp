// Multitouch on the virtual clock: a spot under each finger that follows its moves, the page
// closing 5 s after the icon, the question and its answers.
#include <sstream>

#include "touch_fixture.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tokens run from left to right. "Screen Touch" stands second so that the answer tests can see
// the run go on.
const std::string kList = "M_Multitouch#M_Screen Touch#G_Overall Grading#";

class MultitouchTest : public TouchTest {
 protected:
  // Starts the list and taps the icon; the time of the tap.
  std::int64_t showSpotPage() {
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning
    // the tap time does not allow.
    EXPECT_TRUE(startManual(kList));
    // Reading the messages also empties them, so a later check sees just what was sent after this
    // point.
    EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
    op("tap \"multitouch120\"");
    return elapsedMs();
  }
  std::shared_ptr<UIView> spotPage() const { return runner->multiTouchVC->view(); }
  bool spotPageShown() const { return runner->multiTouchVC->presentingViewController() != nullptr; }
  // "100x100 at (100, 200)" for each spot on the page, in the order they were added.
  std::vector<std::string> spots() const {
    // Subviews come in the order they were added, and those that are not touch spots are passed
    // over, so the list tells which finger's spot is which.
    std::vector<std::string> out;
    for (const auto& view : spotPage()->subviews()) {
      if (!std::dynamic_pointer_cast<TouchSpotView>(view)) continue;
      std::ostringstream text;
      text << view->frame.size << " at " << view->center() << " r" << view->layer().cornerRadius;
      out.push_back(text.str());
    }
    return out;
  }
};

TEST_F(MultitouchTest, TheIconSwapsTheIntroductionForAWhitePageThatClosesAfter5sThenAsks) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(title(), "Multitouch");
  EXPECT_EQ(
      description(),
      "Tap the icon to start Multitouch test\n\nPlace two or more fingers on the next screen.");
  EXPECT_EQ(findButtonsWithTitle("Skip").size(), 1u);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
  op("tap \"multitouch120\"");
  // The 5 s are counted from this moment. The fingers' step below uses up clock time of its own,
  // so the test goes on to an absolute time instead of adding up steps.
  const std::int64_t tap = elapsedMs();
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(spotPageShown());
  EXPECT_EQ(runner->multiTouchVC->modalPresentationStyle, UIModalPresentationStyle::FullScreen);
  EXPECT_TRUE(spotPage()->multipleTouchEnabled);
  EXPECT_THAT(screen(), HasSubstr("screen filled with white"));

  op("fingers 4 4000");
  advanceTo(tap + 4999);
  EXPECT_TRUE(spotPageShown());
  // The page closes at exactly 5000 ms, but the question has to wait for the 300 ms dismissal and
  // comes at 5300 ms.
  advance(1);
  EXPECT_FALSE(spotPageShown());
  EXPECT_EQ(alertText(), "(no alert)");
  advance(300);  // the page's dismissal
  EXPECT_EQ(alertText(), "Multitouch / Is multitouch working? / [Yes] [No] [Retry]");
  EXPECT_TRUE(messages().empty());
}

struct Answer {
  const char* answer;
  const char* message;
  const char* record;
};

class MultitouchAnswerTest : public MultitouchTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(MultitouchAnswerTest, TheAnswerDecidesTheTestAndTheNextOneStarts) {
  const Answer& a = GetParam();
  showSpotPage();
  op("fingers 2 1000");
  // The fingers' 1000 ms and these 4300 ms make 5300 ms: 5000 ms until the page closes and 300 ms
  // for its dismissal. Earlier there would be no alert to tap.
  advance(4300);
  op(std::string("tap \"") + a.answer + "\"");
  EXPECT_EQ(messages(), (std::vector<std::string>{a.message, "*%Hello#Screen Touch#Running#%*"}));
  EXPECT_THAT(records(), ElementsAre(a.record));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MultitouchAnswerTest,
    ::testing::Values(Answer{"Yes", "*%Hello#Multitouch#pass#%*", "M_Multitouch#Pass"},
                      Answer{"No", "*%Hello#Multitouch#fail#%*", "M_Multitouch#Fail"}),
    [](const auto& param) { return std::string(param.param.answer); });

TEST_F(MultitouchTest, EachFingerHasItsSpotThatFollowsItAndLiftingAnyResetsTheCount) {
  showSpotPage();
  // The returned handle stands for one finger; later moves and lifts need it to say which finger
  // they mean.
  auto first = down({100, 200});
  auto second = down({300, 600});
  EXPECT_THAT(spots(), ElementsAre("100x100 at (100, 200) r50", "100x100 at (300, 600) r50"));
  EXPECT_EQ(runner->touchcount, 2);
  EXPECT_TRUE(runner->bMulti);
  EXPECT_THAT(screen(), HasSubstr("(spot 100 pt at 100, 200)\n"));

  move(first, {150, 250});
  EXPECT_THAT(spots(), ElementsAre("100x100 at (150, 250) r50", "100x100 at (300, 600) r50"));

  lift(first);
  EXPECT_THAT(spots(), ElementsAre("100x100 at (300, 600) r50"));
  // Lifting one of two fingers sets the count to 0, not to 1. The finger still down is no longer
  // counted, so the next touch makes 1 and leaves the flag false.
  EXPECT_EQ(runner->touchcount, 0);
  auto third = down({50, 50});
  EXPECT_EQ(runner->touchcount, 1);
  EXPECT_FALSE(runner->bMulti);  // although two fingers are down
  // A cancelled touch takes its spot away just as a lifted one does.
  TouchHardware::cancel({second, third});
  EXPECT_TRUE(spots().empty());
}

TEST_F(MultitouchTest, RetryShowsTheSpotPageAtOnceWithoutTheOldSpots) {
  showSpotPage();
  down({100, 200});  // never lifted: its spot stays
  // Nothing but the clock moves here, so the whole 5000 + 300 ms has to be advanced.
  advance(5300);
  EXPECT_EQ(spots().size(), 1u);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
  EXPECT_TRUE(spotPageShown());
  EXPECT_FALSE(pageShown());
  // No time has passed since the tap on Retry, so the old spot must go as the page is shown again,
  // although its finger is still down.
  EXPECT_TRUE(spots().empty());
  // The retry gets a full 5000 ms and a dismissal of its own.
  advance(5300);
  EXPECT_EQ(alertText(), "Multitouch / Is multitouch working? / [Yes] [No] [Retry]");
}

TEST_F(MultitouchTest, FingersOnTheIntroductionMakeSpotsOnTheHiddenPageUntilTheyLift) {
  ASSERT_TRUE(startManual(kList));
  // The introduction is in front, yet the touch lands as a spot on the page that has not been
  // presented.
  auto finger = down({40, 700});
  EXPECT_THAT(spots(), ElementsAre("100x100 at (40, 700) r50"));
  EXPECT_FALSE(spotPageShown());
  lift(finger);
  EXPECT_TRUE(spots().empty());
}

// A test before it that leaves `bRetap` set and its own title still shows the spot page at once,
// and the page hears the fingers.
TEST_F(MultitouchTest, ARetryLeftByTheTestBeforeStillNamesThePageSoFingersMakeSpots) {
  ASSERT_TRUE(startUntilManualButton("M_Earpiece#M_Multitouch#G_Overall Grading#"));
  // Has to come before the tap on "Manual Tests", which starts the Earpiece test at once.
  registerRetapLeaver("Earpiece");
  op("tap \"Manual Tests\"");
  advance(100);
  // Two Running messages with no result between them: the first test hands over without a verdict.
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Earpiece#Running#%*",
                                                  "*%Hello#Multitouch#Running#%*"}));
  EXPECT_EQ(title(), "Multitouch");
  EXPECT_TRUE(spotPageShown());
  down({100, 200});
  EXPECT_EQ(spots().size(), 1u);
}

}  // namespace
}  // namespace dvz::apptest
