// LCD Backlight on the virtual clock: the start from the page's presentation, the brightness step
// by step, the question, Skip before the level reaches full, and a page still up from an earlier
// test.
#include <cstdio>

#include "core/manual_test_registry.h"
#include "display_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/ui/screen_hardware.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The grading entry ends the list, so gradingShown() tells that the chain moved on after the
// verdict.
const char* const kList = "M_LCD Backlight#G_Overall Grading#";
const char* const kQuestion =
    "LCD Backlight / Is LCD backlight changing automatically? [Yes, No, Retry]";

class LCDBacklightTest : public DisplayTest {
 protected:
  // Reaches the start of the test: the dispatcher presents the page (300 ms), then starts it.
  void startTest(const std::string& list = kList) {
    ASSERT_TRUE(startManual(list));
    EXPECT_THAT(messages(), ElementsAre("*%Hello#LCD Backlight#Running#%*"));
    waitForStart();
  }
  // The progress bar joins the page when the test starts, so its superview marks the start to the
  // millisecond. Retry and a second run in the list come through here too.
  void waitForStart() {
    advance(299);
    EXPECT_FALSE(runner->brightProgressBar->superview());
    advance(1);
    EXPECT_TRUE(runner->brightProgressBar->superview());
    EXPECT_EQ(title(), "LCD Backlight");
    // Both marks are taken at the start: history() counts its times from started_ and leaves out
    // the levels set before historyFrom_. Calling waitForStart() again moves them to the new run.
    started_ = queue_.now();
    historyFrom_ = device_.get<ScreenHardware>().brightnessHistory.size();
  }

  // The levels the application set since the start: "950 ms: 0.25".
  std::vector<std::string> history() const {
    std::vector<std::string> out;
    const auto& all = device_.get<ScreenHardware>().brightnessHistory;
    for (std::size_t i = historyFrom_; i < all.size(); ++i) {
      const auto ms =
          std::chrono::duration_cast<std::chrono::milliseconds>(all[i].at - started_).count();
      char line[64];
      // %g drops trailing zeros, so full brightness reads "1" and a quarter reads "0.25" in the
      // expected lists.
      std::snprintf(line, sizeof line, "%lld ms: %g", static_cast<long long>(ms), all[i].level);
      out.push_back(line);
    }
    return out;
  }
  double brightness() const { return UIScreen::mainScreen().brightness(); }

  TimePoint started_;
  std::size_t historyFrom_ = 0;
};

TEST_F(LCDBacklightTest, TheBrightnessRisesAndFallsInQuarterStepsThenTheQuestionComes) {
  startTest();
  EXPECT_EQ(description(), "Brightness will change automatically to check LCD Backlight");
  const auto& runs = runner->discriptionLabel->attributedText()->runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_FALSE(runs[0].attributes.font->isBold());
  EXPECT_TRUE(runs[1].attributes.font->isBold());
  EXPECT_TRUE(shows("[Skip]"));
  // The expected numbers are those of a 390 x 844 screen: 20 points of margin on both sides leave
  // a width of 350, and the bar's top is at (844 - 60) / 2 = 392.
  EXPECT_EQ(runner->brightProgressBar->frame, CGRectMake(20, (844 - 60) / 2.0, 390 - 40, 60));
  EXPECT_EQ(runner->brightnessLabel->text(), "Increasing brightness level");
  EXPECT_TRUE(UIApplication::sharedApplication().idleTimerDisabled);

  struct Step {
    std::int64_t ms;  // after the start
    float bar;
    const char* text;
    bool skipShown;
  };
  // The first dimming comes at 200 ms and a step follows every 750 ms: full is reached at 200 + 4
  // * 750 = 3200 and zero again at 200 + 8 * 750 = 6200. Skip goes away at full and does not come
  // back on the way down.
  const Step steps[] = {
      {200, 0, "Increasing brightness level", true},
      {950, 0.25, "Increasing brightness level", true},
      {1700, 0.5, "Increasing brightness level", true},
      {2450, 0.75, "Increasing brightness level", true},
      {3200, 1, "Increasing brightness level", false},
      {3950, 0.75, "Decreasing brightness level", false},
      {4700, 0.5, "Decreasing brightness level", false},
      {5450, 0.25, "Decreasing brightness level", false},
      {6200, 0, "Decreasing brightness level", false},
  };
  std::int64_t at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ms);
    // advance() takes a distance, not a time, so the previous step's time is subtracted: from 950
    // to 1700 it moves 750 ms.
    advance(s.ms - at);
    at = s.ms;
    // Quarters are exact in float and in double, so these comparisons need no tolerance.
    EXPECT_EQ(brightness(), s.bar);
    EXPECT_EQ(runner->brightProgressBar->progress(), s.bar);
    EXPECT_EQ(runner->brightnessLabel->text(), s.text);
    EXPECT_EQ(shows("[Skip]"), s.skipShown);
    char line[32];
    std::snprintf(line, sizeof line, "device: brightness %.2f", s.bar);
    EXPECT_TRUE(shows(line)) << screen();
  }
  // The last step shows -0.25 as empty, then the end step sets 0.75 and closes the page.
  advance(749);
  EXPECT_TRUE(runner->brightProgressBar->superview());
  advance(1);
  EXPECT_FALSE(runner->brightProgressBar->superview());
  EXPECT_FALSE(runner->brightnessLabel->superview());
  EXPECT_EQ(brightness(), 0.75);
  // A run that reaches its end puts the level back to 0, so the next one begins from the bottom; a
  // Skip during the rise does not.
  EXPECT_EQ(runner->bLevel, 0);
  // Two entries share 6950 ms: the step below zero, recorded as 0, and the end step's 0.75 right
  // after it.
  EXPECT_THAT(history(), ElementsAre("200 ms: 0", "950 ms: 0.25", "1700 ms: 0.5", "2450 ms: 0.75",
                                     "3200 ms: 1", "3950 ms: 0.75", "4700 ms: 0.5", "5450 ms: 0.25",
                                     "6200 ms: 0", "6950 ms: 0", "6950 ms: 0.75"));
  // The question waits 300 ms for the page to close, which puts it at 6950 + 300 = 7250 ms after
  // the start.
  advance(299);
  EXPECT_EQ(alertText(), "(no alert)");
  advance(1);
  EXPECT_EQ(alertText(), kQuestion);
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(messages().empty());
}

TEST_F(LCDBacklightTest, YesPassesNoFailsRetryRunsTheWholeSequenceAgain) {
  struct Case {
    const char* answer;
    std::vector<std::string> messages;
    std::vector<std::string> records;
  };
  const Case cases[] = {
      {"Yes", {"*%Hello#LCD Backlight#pass#%*"}, {"M_LCD Backlight#Pass"}},
      {"No", {"*%Hello#LCD Backlight#fail#%*"}, {"M_LCD Backlight#Fail"}},
      {"Retry", {"*%Hello#LCD Backlight#Running#%*"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each answer gets a fresh application, so no record, message or brightness of the case before
    // shows up in this one.
    resetEverything();
    startTest();
    advance(7250);
    ASSERT_EQ(alertText(), kQuestion);
    op("tap \"" + std::string(c.answer) + "\"");
    EXPECT_THAT(messages(), ElementsAreArray(c.messages));
    EXPECT_THAT(records(), ElementsAreArray(c.records));
    // Yes and No end the chain at the grading screen; Retry leaves no record and goes on to the
    // checks below.
    if (std::string(c.answer) != "Retry") {
      EXPECT_TRUE(gradingShown());
      continue;
    }
    // Retry presents the page anew, so the second run again begins 300 ms after the tap.
    waitForStart();
    EXPECT_TRUE(shows("[Skip]"));
    advance(950);
    EXPECT_EQ(brightness(), 0.25) << "the run starts from level 0 again";
    // 950 + 6300 makes the same 7250 ms as the first run, so a retry keeps the full timing.
    advance(6300);
    EXPECT_EQ(alertText(), kQuestion);
  }
}

TEST_F(LCDBacklightTest, SkipBeforeTheFirstIncreaseStopsEveryStepAndSendsLowerCaseSkip) {
  startTest();
  // 100 ms is before the first dimming at 200 ms, so no brightness step has run yet when Skip is
  // tapped.
  advance(100);
  op("tap \"Skip\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#LCD Backlight#skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_LCD Backlight#Skip"));
  // Skip itself sets the brightness to 0.5, unlike a completed run, which ends at 0.75.
  EXPECT_EQ(brightness(), 0.5);
  EXPECT_FALSE(runner->brightProgressBar->superview());
  EXPECT_TRUE(gradingShown());
  // Longer than the 7250 ms of a whole run, so a step that survived the Skip would appear in the
  // history.
  advance(10'000);
  EXPECT_THAT(history(), ElementsAre("100 ms: 0.5")) << "not even the first dimming follows";
}

TEST_F(LCDBacklightTest, ASkipDuringTheRiseLeavesTheLevelForTheNextRun) {
  // The test stands twice in the list so that its second run uses the same runner and meets the
  // bLevel left by the first.
  startTest("M_LCD Backlight#M_LCD Backlight#G_Overall Grading#");
  advance(1000);  // the first increase showed 0.25
  op("tap \"Skip\"");
  EXPECT_EQ(runner->bLevel, 0.25);
  EXPECT_THAT(messages(),
              ElementsAre("*%Hello#LCD Backlight#skip#%*", "*%Hello#LCD Backlight#Running#%*"));
  waitForStart();
  advance(950);
  EXPECT_EQ(brightness(), 0.5) << "one step above the level the Skip left";
  // 950 + 7000 = 7950 ms is past the 7250 of a run from level 0, so the question must be up by
  // then for this run too, which starts higher.
  advance(7000);
  EXPECT_EQ(alertText(), kQuestion);
}

TEST_F(LCDBacklightTest, APageStillUpFromTheTestBeforeStartsTheTestAtOnce) {
  // The list stops before its manual part, leaving time to replace the Earpiece start before the
  // chain reaches it.
  ASSERT_TRUE(startUntilManualButton("M_Earpiece#M_LCD Backlight#G_Overall Grading#"));
  // A test before it that ends without closing the page.
  ASSERT_TRUE(registerManualTestStart("Earpiece", [](ViewController& r) {
    r.presentViewController(r.ManualViewController, true);
    r.afterInAttempt(milliseconds(1000), [](ViewController& later) {
      later.reportVerdictAndContinue("*%Hello#Earpiece#pass#%*", "M_Earpiece#Pass");
    });
  }));
  op("tap \"Manual Tests\"");
  advance(1000);
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(title(), "LCD Backlight") << "started without waiting for a presentation";
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Earpiece#Running#%*", "*%Hello#Earpiece#pass#%*",
                                      "*%Hello#LCD Backlight#Running#%*"));
  // The 7250 ms count straight from the hand-over; waiting for a presentation would have put the
  // question 300 ms later.
  advance(7250);
  EXPECT_EQ(alertText(), kQuestion);
}

}  // namespace
}  // namespace dvz::apptest
