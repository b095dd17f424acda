// Dead Pixel on the virtual clock: the intro page, the seven colours on their own page, the
// question with its reversed answers, Retry without the intro, Skip, and the return from the
// background during the black step.
#include "diagnostics/camera_display/dead_pixel_view_controller.h"
#include "display_fixture.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;

const char* const kList = "M_Dead Pixel#G_Overall Grading#";
const std::vector<std::string> kColours = {"red",   "green", "blue", "yellow",
                                           "white", "gray",  "black"};

class DeadPixelTest : public DisplayTest {
 protected:
  // The colour that fills the screen, or "(no colour page)".
  static std::string colourShown() {
    auto page = std::dynamic_pointer_cast<DeadPixelViewController>(frontScreen());
    if (!page || !page->view()->backgroundColor) return "(no colour page)";
    return page->view()->backgroundColor->description();
  }

  // Taps the icon; the page closes (300 ms) and red fills the screen. Returns at the red.
  void tapIconUntilRed() {
    op("tap \"DeadPixel\"");
    advance(299);
    EXPECT_EQ(colourShown(), "(no colour page)");
    advance(1);
    EXPECT_EQ(colourShown(), "red");
  }

  // From the red: every colour for 2000 ms; returns at the black step.
  void runColoursToBlack() {
    for (std::size_t i = 1; i < kColours.size(); ++i) {
      advance(1999);
      EXPECT_EQ(colourShown(), kColours[i - 1]);
      advance(1);
      EXPECT_EQ(colourShown(), kColours[i]);
    }
  }
};

TEST_F(DeadPixelTest, SevenColoursOnAFullScreenPageThenTheQuestionAtFourteenSeconds) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Dead Pixel#Running#%*"));
  EXPECT_EQ(title(), "Dead Pixel");
  EXPECT_EQ(description(), "Tap the icon to start Dead Pixel test");
  EXPECT_TRUE(shows("[image DeadPixel]")) << screen();
  EXPECT_TRUE(shows("[Skip]"));

  tapIconUntilRed();
  auto window = UIApplication::sharedApplication().keyWindow();
  EXPECT_TRUE(window->statusBarHidden());
  EXPECT_TRUE(window->homeIndicatorHidden());
  EXPECT_EQ(frontScreen()->modalPresentationStyle, UIModalPresentationStyle::FullScreen);
  EXPECT_TRUE(shows("screen filled with red")) << screen();
  EXPECT_FALSE(pageShown());

  runColoursToBlack();
  advance(1999);
  EXPECT_EQ(alertText(), "(no alert)");
  advance(1);
  EXPECT_EQ(alertText(),
            "Dead Pixel / Have you found any dead pixel on the screen? [Yes, No, Retry]");
  EXPECT_EQ(frontScreen(), runner) << "the question is asked on the runner";
  EXPECT_FALSE(window->statusBarHidden());
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(records().empty());
}

TEST_F(DeadPixelTest, YesMeansADeadPixelWasFoundAndFails) {
  struct Case {
    const char* answer;
    const char* message;
    const char* record;
  };
  const Case cases[] = {
      {"Yes", "*%Hello#Dead Pixel#fail#%*", "M_Dead Pixel#Fail"},
      {"No", "*%Hello#Dead Pixel#pass#%*", "M_Dead Pixel#Pass"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    resetEverything();
    ASSERT_TRUE(startManual(kList));
    messages();
    op("tap \"DeadPixel\"\nwait \"Have you found any dead pixel on the screen?\" 20000\n"
       "tap \"" +
       std::string(c.answer) + "\"");
    EXPECT_THAT(messages(), ElementsAre(c.message));
    EXPECT_THAT(records(), ElementsAre(c.record));
    EXPECT_TRUE(gradingShown()) << screen();
    EXPECT_FALSE(runner->bRetap);
  }
}

TEST_F(DeadPixelTest, RetryRunsTheColoursAgainWithoutTheIntroAndOneAnswerCounts) {
  ASSERT_TRUE(startManual(kList));
  tapIconUntilRed();
  advance(14'000);
  op("tap \"Retry\"");
  EXPECT_THAT(messages(),
              ElementsAre("*%Hello#Dead Pixel#Running#%*", "*%Hello#Dead Pixel#Running#%*"));
  // Straight to the colours: the intro page with its icon and Skip never shows.
  EXPECT_FALSE(pageShown());
  EXPECT_FALSE(shows("[Skip]"));
  EXPECT_EQ(colourShown(), "red");
  EXPECT_TRUE(runner->bRetap);

  runColoursToBlack();
  advance(2000);
  op("tap \"No\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Dead Pixel#pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Dead Pixel#Pass"));
  EXPECT_FALSE(runner->bRetap);
}

TEST_F(DeadPixelTest, SkipOnTheIntroEndsTheTestAndNoColourFollows) {
  ASSERT_TRUE(startManual(kList));
  messages();
  op("tap \"Skip\"");
  EXPECT_THAT(records(), ElementsAre("M_Dead Pixel#Skip"));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Dead Pixel#Skip#%*"));
  EXPECT_TRUE(gradingShown());
  advance(20'000);
  EXPECT_EQ(colourShown(), "(no colour page)");
}

TEST_F(DeadPixelTest, BackgroundAtTheBlackStepAsksAtTheFirstCheckAfterTheReturn) {
  ASSERT_TRUE(startManual(kList));
  tapIconUntilRed();  // red at R
  advance(11'000);
  op("background");
  advance(1000);  // R + 12 s: the black step, in the background
  EXPECT_EQ(colourShown(), "black");
  advance(8000);  // R + 20 s: checks at 14, 16, 18 and 20 s found the application away
  EXPECT_EQ(alertText(), "(no alert)");
  advance(500);
  op("foreground");
  advance(1499);  // the next check, at R + 22 s, asks
  EXPECT_EQ(alertText(), "(no alert)");
  EXPECT_EQ(colourShown(), "black");
  advance(1);
  EXPECT_EQ(alertText(),
            "Dead Pixel / Have you found any dead pixel on the screen? [Yes, No, Retry]");
  op("tap \"No\"");
  EXPECT_THAT(records(), ElementsAre("M_Dead Pixel#Pass"));
}

}  // namespace
}  // namespace dvz::apptest
