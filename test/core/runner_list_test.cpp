// The parse of the station's list into the runner's lists, and the hand-offs between the phases.
#include "app/default_test_list.h"
#include "core/view_controller.h"
#include "core/settings.h"
#include "runner_dispatch_fixture.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Names = std::vector<std::string>;

// The first thing a parsed list should lead to. None belongs to the empty text, after which no
// offer is made and no screen comes up.
enum class Phase { None, Automatic, ManualOffer, Grading };

// One list text and what its parse must leave in the runner. The expected automatic and manual
// lists end in "Not", which the parse adds even when the text has no token of that kind; the
// grading list gets no such mark. A prefix counts in upper case and at the very start of its
// token, so " M_GPS#M_WiFi#" yields just WiFi.
struct ListCase {
  const char* label;
  std::string text;
  Names automatic, manual, grading;
  // The text between the first and the second @ of a Live Call token: "M_Live Call@123@456#" gives
  // "123", while the manual list keeps the whole "Live Call@123@456". With two such tokens the
  // later one wins, here 222 over 111. Without an @ the token does not reach the manual list at
  // all.
  std::string liveCallNum;
  Phase phase;
};

// clang-format off
const ListCase kListCases[] = {
    {"trailing #",               "A_USB#M_GPS#G_Charger#", {"USB", "Not"}, {"GPS", "Not"}, {"Charger"}, "", Phase::Automatic},
    {"no trailing #",            "A_USB#M_GPS#G_Charger",  {"USB", "Not"}, {"GPS", "Not"}, {"Charger"}, "", Phase::Automatic},
    {"leading space",            " M_GPS#M_WiFi#",         {"Not"}, {"WiFi", "Not"}, {}, "", Phase::ManualOffer},
    {"lower-case prefixes only", "m_GPS#a_USB#g_Charger#", {"Not"}, {"Not"},         {}, "", Phase::Grading},
    {"line feed kept",           "M_GPS\n#",               {"Not"}, {"GPS\n", "Not"}, {}, "", Phase::ManualOffer},
    {"Live Call without @",      "M_Live Call#",           {"Not"}, {"Not"},         {}, "", Phase::Grading},
    {"Live Call with one @",     "M_Live Call@12345678#",  {"Not"}, {"Live Call@12345678", "Not"}, {}, "12345678",
     Phase::ManualOffer},
    {"Live Call with two @",     "M_Live Call@123@456#",   {"Not"}, {"Live Call@123@456", "Not"},  {}, "123",
     Phase::ManualOffer},
    {"two Live Call tokens",     "M_Live Call@111#M_Live Call@222#", {"Not"}, {"Live Call@111", "Live Call@222", "Not"}, {},
     "222", Phase::ManualOffer},
    {"grading only",             "G_Charger#G_Overall Grading#", {"Not"}, {"Not"}, {"Charger", "Overall Grading"}, "",
     Phase::Grading},
    {"empty text",               "",                       {"Not"}, {"Not"},         {}, "", Phase::None},
};
// clang-format on

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }

class RunnerListTest : public RunnerTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(RunnerListTest, ParsesIntoTheRunnersListsAndStartsTheFirstPhase) {
  const ListCase& c = GetParam();
  startRun(c.text);
  // Stops the test here when there is no runner, because the checks below dereference it.
  ASSERT_TRUE(runner);
  EXPECT_EQ(runner->AutoMaticTest, c.automatic);
  EXPECT_EQ(runner->ManualTest, c.manual);
  EXPECT_EQ(runner->GradingList, c.grading);
  EXPECT_EQ(runner->liveCallNum, c.liveCallNum);

  // The count is checked for every phase, so a list that reaches grading too early fails as well.
  const bool grading = c.phase == Phase::Grading;
  EXPECT_EQ(gradingScreens.size(), grading ? 1u : 0u);
  switch (c.phase) {
    case Phase::Automatic:
      EXPECT_TRUE(runner->Manualbutton->hidden);
      EXPECT_EQ(runner->Infolabel->text(), "Automatic tests started\n\nPlease wait...");
      break;
    case Phase::ManualOffer: {
      EXPECT_FALSE(runner->Manualbutton->hidden);
      // The size is taken from the label itself, so the comparison covers the wording, the bold
      // middle part and the colour but ties the offer to no particular size.
      const double size = runner->Infolabel->font.pointSize();
      const auto black = UIColor::blackColor();
      NSAttributedString offer("Tap ", {UIFont::systemFontOfSize(size), black});
      offer.appendAttributedString(
          NSAttributedString("Manual Tests", {UIFont::boldSystemFontOfSize(size), black}));
      offer.appendAttributedString(
          NSAttributedString(" to proceed.", {UIFont::systemFontOfSize(size), black}));
      EXPECT_EQ(runner->Infolabel->attributedText(), offer);
      break;
    }
    case Phase::Grading:
      EXPECT_EQ(runner->Infolabel->text(), "Devizevivod is completed.");
      EXPECT_EQ(runner->presentedViewController(), gradingScreens.front());
      EXPECT_EQ(gradingScreens.front()->modalPresentationStyle,
                UIModalPresentationStyle::FullScreen);
      // Grading takes these views off the runner instead of hiding them; a null superview tells
      // the two apart.
      EXPECT_EQ(runner->Manualbutton->superview(), nullptr);
      EXPECT_EQ(runner->titlelabelTest->superview(), nullptr);
      EXPECT_EQ(runner->discriptionLabel->superview(), nullptr);
      // The grading names and the records are handed over through the shared controller. There are
      // no records yet, because no test has run.
      EXPECT_EQ(sharedViewController()->GradingList, c.grading);
      EXPECT_THAT(sharedViewController()->TestResult, IsEmpty());
      break;
    case Phase::None:
      EXPECT_TRUE(runner->Manualbutton->hidden);
      EXPECT_EQ(runner->presentedViewController(), nullptr);
      break;
  }
  // Only the automatic phase moves on by itself.
  advanceMs(1100);
  // The 1100 ms are the 1000 ms of the indicator plus the 100 ms before the automatic screen is
  // presented.
  EXPECT_EQ(automaticScreens.size(), c.phase == Phase::Automatic ? 1u : 0u);
}

// Parameter names in GoogleTest may hold letters, digits and underscores, while the labels have
// spaces, # and @, so the name comes from caseName.
INSTANTIATE_TEST_SUITE_P(ListTexts, RunnerListTest, ::testing::ValuesIn(kListCases),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

class RunnerPhaseTest : public RunnerTest {
 protected:
  // Runs "A_USB#M_GPS#G_Charger#" up to the automatic-tests screen, which records two results.
  std::shared_ptr<SceneStandIn> reachAutomaticScreen() {
    startRun("A_USB#M_GPS#G_Charger#");
    advanceMs(1100);
    // Null tells the caller that the screen did not come up; the tests assert on the result before
    // they use it.
    if (automaticScreens.size() != 1) return nullptr;
    // The results go into the shared controller, not into the runner, which takes them over when
    // it appears again.
    sharedViewController()->TestResult = {"A_USB#Pass", "A_RAM#Fail"};
    return automaticScreens.front();
  }
};

TEST_F(RunnerPhaseTest, DefaultListGivesTheFullRun) {
  startRun(defaultTestList());
  // The sizes count the end marks: 13 automatic entries are 12 tests and "Not", and 38 manual
  // entries are 37 tests and "Not". The 7 grading entries have no mark among them.
  EXPECT_EQ(runner->AutoMaticTest.size(), 13u);
  EXPECT_EQ(runner->ManualTest.size(), 38u);
  EXPECT_EQ(runner->GradingList.size(), 7u);
  EXPECT_EQ(runner->liveCallNum, appSettings().defaultLiveCallNumber);
  EXPECT_EQ(runner->ManualTest.back(), "Not");
}

TEST_F(RunnerPhaseTest, AutomaticPhaseStartsAfterTheIndicator) {
  startRun("A_USB#M_GPS#G_Charger#");
  EXPECT_TRUE(runner->Manualbutton->hidden);
  EXPECT_EQ(runner->Infolabel->text(), "Automatic tests started\n\nPlease wait...");
  std::shared_ptr<UIActivityIndicatorView> indicator;
  for (const auto& view : runner->view()->subviews()) {
    if (auto found = std::dynamic_pointer_cast<UIActivityIndicatorView>(view)) indicator = found;
  }
  ASSERT_TRUE(indicator);
  EXPECT_TRUE(indicator->isAnimating());

  // Stepping 999 ms and then 1 ms pins the end of the indicator to exactly 1000 ms.
  advanceMs(999);
  EXPECT_TRUE(indicator->isAnimating());
  advanceMs(1);
  EXPECT_FALSE(indicator->isAnimating());
  EXPECT_EQ(indicator->superview(), nullptr);

  // Another 100 ms lie between the end of the indicator and the screen. The label stays visible
  // through them and is hidden once the screen is up.
  advanceMs(99);
  EXPECT_THAT(automaticScreens, IsEmpty());
  EXPECT_FALSE(runner->Infolabel->hidden);
  advanceMs(1);
  ASSERT_EQ(automaticScreens.size(), 1u);
  EXPECT_EQ(runner->presentedViewController(), automaticScreens.front());
  EXPECT_EQ(automaticScreens.front()->modalPresentationStyle, UIModalPresentationStyle::FullScreen);
  EXPECT_EQ(sharedViewController()->AutoMaticTest, (Names{"USB", "Not"}));
  EXPECT_EQ(sharedViewController()->ManualTest, (Names{"GPS", "Not"}));
  // The grading names are not handed over with the other two lists; they follow when the grading
  // screen is opened.
  EXPECT_THAT(sharedViewController()->GradingList, IsEmpty());
  EXPECT_TRUE(runner->Infolabel->hidden);
}

TEST_F(RunnerPhaseTest, ManualTestsFollowTheAutomaticScreenWithItsRecordsFirst) {
  standIn("GPS");
  auto screen = reachAutomaticScreen();
  ASSERT_TRUE(screen);
  // The screen reports its outcome through this flag. The runner reads it on its next appearance
  // and resets it, so that a later appearance does not act on it again.
  sharedAutomaticTestViewController()->bPerformManualTest = true;
  screen->dismissViewControllerAnimated(true);
  advanceMs(300);  // the runner appears again

  EXPECT_FALSE(sharedAutomaticTestViewController()->bPerformManualTest);
  EXPECT_FALSE(runner->Manualbutton->hidden);
  EXPECT_FALSE(runner->Infolabel->hidden);
  EXPECT_EQ(runner->Infolabel->attributedText(), *runner->automaticTestsCompletedText());
  ASSERT_TRUE(runner->Infolabel->attributedText());
  const auto& runs = runner->Infolabel->attributedText()->runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Automatic Tests completed\n\nTap ");
  EXPECT_EQ(runs[1].text, "Manual Tests ");
  EXPECT_EQ(runs[1].attributes.font, UIFont::boldSystemFontOfSize(18));
  EXPECT_EQ(runs[2].text, "to proceed.");
  // The runner has taken over the two records that the automatic screen left in the shared
  // controller.
  EXPECT_EQ(runner->TestResult, (Names{"A_USB#Pass", "A_RAM#Fail"}));
  EXPECT_THAT(gradingScreens, IsEmpty());

  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  EXPECT_EQ(starts["GPS"], 1);
  // GPS is the one manual token before "Not", so its result ends the chain and opens the grading
  // screen.
  runner->reportManualResultAndContinue("*%Hello#GPS#pass#%*", "M_GPS#Pass");
  ASSERT_EQ(gradingScreens.size(), 1u);
  // Records keep the order in which the phases ran: the automatic ones first, then the manual one
  // appended.
  EXPECT_EQ(sharedViewController()->TestResult, (Names{"A_USB#Pass", "A_RAM#Fail", "M_GPS#Pass"}));
  EXPECT_EQ(sharedViewController()->GradingList, (Names{"Charger"}));
}

TEST_F(RunnerPhaseTest, NoManualTestsAfterTheAutomaticScreenGoesToGrading) {
  auto screen = reachAutomaticScreen();
  ASSERT_TRUE(screen);
  // The counterpart of bPerformManualTest: with this flag the runner goes straight to grading,
  // although GPS is still waiting in its manual list.
  sharedAutomaticTestViewController()->bSkipManualTest = true;
  screen->dismissViewControllerAnimated(true);
  // The dismissal takes 300 ms, and the flag has no effect before the runner has appeared again.
  advanceMs(299);
  EXPECT_THAT(gradingScreens, IsEmpty());
  advanceMs(1);

  EXPECT_FALSE(sharedAutomaticTestViewController()->bSkipManualTest);
  ASSERT_EQ(gradingScreens.size(), 1u);
  EXPECT_EQ(runner->presentedViewController(), gradingScreens.front());
  EXPECT_EQ(runner->Manualbutton->superview(), nullptr);
  EXPECT_EQ(runner->TestResult, (Names{"A_USB#Pass", "A_RAM#Fail"}));
  EXPECT_EQ(sharedViewController()->TestResult, (Names{"A_USB#Pass", "A_RAM#Fail"}));
  EXPECT_EQ(sharedViewController()->GradingList, (Names{"Charger"}));
}

TEST_F(RunnerPhaseTest, SecondParseAppendsAndEmptiesOnlyTheRecords) {
  startRun("M_GPS#");
  runner->TestResult = {"M_GPS#Pass"};
  // A second parse adds to the lists, end marks included, so "Not" now also stands in the middle:
  // GPS, Not, WiFi, Not. The records are emptied, which is why one is put in beforehand.
  runner->loadTestListAndStart("M_WiFi#");
  EXPECT_EQ(runner->ManualTest, (Names{"GPS", "Not", "WiFi", "Not"}));
  EXPECT_EQ(runner->AutoMaticTest, (Names{"Not", "Not"}));
  EXPECT_THAT(runner->TestResult, IsEmpty());
}

TEST_F(RunnerPhaseTest, RetestKeepsTheAutomaticRecordsAndRunsTheFirstManualTestAgain) {
  standIn("GPS");
  startRun("M_GPS#M_WiFi#");
  auto station = connectStation();
  ASSERT_TRUE(station);
  // Automatic and manual records are mixed on purpose: the M_ records must go, and the A_ records
  // must stay in their order.
  runner->TestResult = {"A_USB#Pass", "M_GPS#Pass", "A_RAM#Fail", "M_WiFi#Skip"};
  // indx points at the token that comes next, so 2 means both tests have been started. The retest
  // goes back to position 0, starts GPS and leaves indx at 1.
  runner->indx = 2;
  runner->buttonActionRetestWithSender(*runner->Manualbutton);
  EXPECT_EQ(runner->TestResult, (Names{"A_USB#Pass", "A_RAM#Fail"}));
  EXPECT_EQ(starts["GPS"], 1);
  EXPECT_EQ(runner->indx, 1);
  EXPECT_THAT(received(*station), ElementsAre("*%Hello#GPS#Running#%*"));

  // Without manual tokens there is nothing to run again.
  runner->ManualTest.clear();
  // The cleared list has lost its end mark too, hence the "0 of 0" in the printed line. The start
  // count stays at 1.
  runner->buttonActionRetestWithSender(*runner->Manualbutton);
  EXPECT_EQ(starts["GPS"], 1);
  EXPECT_TRUE(Console::contains("No manual test at position 0 of 0"));
}

}  // namespace
}  // namespace dvz::apptest
