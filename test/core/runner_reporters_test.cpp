// The endings of a manual test: what each one clears, records, sends and closes, and the guards
// that let one attempt end only once.
#include "runner_dispatch_fixture.h"
#include "core/view_controller.h"
#include "core/main_skip_button.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Names = std::vector<std::string>;

// What a passing verdict on Earpiece sends to the station and what it adds to the records. The two
// differ in form: the message has a lower-case "pass", the record an M_ prefix and "Pass".
const std::string kMessage = "*%Hello#Earpiece#pass#%*";
const std::string kRecord = "M_Earpiece#Pass";
// Sent to the station when a test starts, so a second one of these shows that the same test was
// started again.
const std::string kEarpieceRunning = "*%Hello#Earpiece#Running#%*";
const std::string kNextRunning = "*%Hello#Loud Speaker#Running#%*";

// What an ending does to bRetap: Cleared leaves it false, Set leaves it true, and Kept leaves the
// value it had before.
enum class Retap { Cleared, Set, Kept };
// What the ending leaves behind: the records and the messages after the Running of Earpiece.
enum class Outcome { Verdict, Skip, SettingsSkip, Retry, Unreported };

// The columns of the summary table, with the mend: every ending that moves on to the next token
// clears bRetap.
struct Summary {
  // The test sets each of these fields to a value that differs from the cleared one before the
  // ending runs, so both a missing and an unwanted reset show up.
  bool clearsBTap;
  Retap retap;
  bool resetsCounter;
  bool clearsSettingSkipDialog;
  bool dismissesPage;
};

using Ending = void (*)(ViewController&, const std::shared_ptr<UIView>& statusImage);

// One row of the table: an ending, the flags it must leave, and the records and messages it must
// produce.
struct EndingCase {
  const char* name;
  Ending end;
  Summary summary;
  Outcome outcome;
  // Empty means that the image must still be in its superview afterwards. A value means that it
  // was removed, and gives its expected hidden state.
  std::optional<bool> statusImageHidden;  // set when the ending takes the status image away
};

using Form = ViewController::StatusImageForm;

// Each ending as a test calls it.
void promptVerdict(ViewController& r, const std::shared_ptr<UIView>&) {
  // The ending puts the name between fixed parts and these two tails: "Earpiece" with "#pass#%*"
  // must come out as kMessage, and with "#Pass" as kRecord.
  r.reportPromptVerdict("Earpiece", "#pass#%*", "#Pass");
}
// Differs from restart in one point: retry sets bRetap, so the test can tell that it is being
// repeated, while restart leaves the flag alone.
void retry(ViewController& r, const std::shared_ptr<UIView>&) { r.retryCurrentTest(); }
void restart(ViewController& r, const std::shared_ptr<UIView>&) { r.restartCurrentTest(); }
void mainSkip(ViewController& r, const std::shared_ptr<UIView>&) {
  // The button is put on the manual page and tapped there, so the skip runs through the button's
  // own action and not through a direct call.
  auto skip = r.makeMainSkipButton(r.makeIconButton("Earpiece"), "Earpiece");
  r.ManualViewController->view()->addSubview(skip);
  EXPECT_TRUE(tapButton(skip));
}
void verdictAndContinue(ViewController& r, const std::shared_ptr<UIView>&) {
  r.reportVerdictAndContinue(kMessage, kRecord);
}
void manualResult(ViewController& r, const std::shared_ptr<UIView>&) {
  r.reportManualResultAndContinue(kMessage, kRecord);
}
// Message and record are both strings, so swapping them would compile unnoticed. The RecordFirst
// tag picks the overload that takes the record before the message.
void manualResultRecordFirst(ViewController& r, const std::shared_ptr<UIView>&) {
  r.reportManualResultAndContinue(ViewController::RecordFirst{}, kRecord, kMessage);
}
// Without a form argument the image is removed but not hidden, hence the N in its row; the two
// HideAndRemove forms do both.
void statusImage(ViewController& r, const std::shared_ptr<UIView>& image) {
  r.finishTestWithStatusImage(image, kMessage, kRecord);
}
void statusImageHidden(ViewController& r, const std::shared_ptr<UIView>& image) {
  r.finishTestWithStatusImage(image, kMessage, kRecord, Form::HideAndRemove);
}
void statusImageHiddenRecordFirst(ViewController& r, const std::shared_ptr<UIView>& image) {
  r.finishTestWithStatusImage(image, kMessage, kRecord, Form::HideAndRemoveRecordFirst);
}
// This skip sends a lower-case "skip", where the main skip button sends "Skip"; both leave the
// same record.
void settingsDialogSkip(ViewController& r, const std::shared_ptr<UIView>&) {
  r.reportSettingsDialogSkip("*%Hello#Earpiece#skip#%*", "M_Earpiece#Skip");
}
// Takes neither message nor record. It sets the counter back to 0, and the chain moves on without
// reporting anything for the test.
void resetCounter(ViewController& r, const std::shared_ptr<UIView>& image) {
  r.resetCounterAndFinishTest(image);
}
void finishManual(ViewController& r, const std::shared_ptr<UIView>& image) {
  r.finishManualTest(image);
}

// In the last column N and {} are not the same: N fills the optional with false, so the image must
// be gone but not hidden, while {} leaves it empty, so the image must stay.
constexpr bool Y = true, N = false;
constexpr Retap Clr = Retap::Cleared;

// clang-format off
const EndingCase kEndings[] = {
    //                                                                   bTap bRetap       counter dialog dismiss
    {"reportPromptVerdict",                        promptVerdict,                {Y, Clr,        N, N, N}, Outcome::Verdict,      {}},
    {"retryCurrentTest",                           retry,                        {Y, Retap::Set, N, N, N}, Outcome::Retry,        {}},
    {"restartCurrentTest",                         restart,                      {Y, Retap::Kept,N, N, N}, Outcome::Retry,        {}},
    {"buttonActionMainSkiptestWithSender",         mainSkip,                     {N, Clr,        N, N, Y}, Outcome::Skip,         {}},
    {"reportVerdictAndContinue",                   verdictAndContinue,           {Y, Clr,        N, N, N}, Outcome::Verdict,      {}},
    {"reportManualResultAndContinue",              manualResult,                 {Y, Clr,        N, N, N}, Outcome::Verdict,      {}},
    {"reportManualResultAndContinueRecordFirst",   manualResultRecordFirst,      {Y, Clr,        N, N, N}, Outcome::Verdict,      {}},
    {"finishTestWithStatusImage",                  statusImage,                  {N, Clr,        N, N, Y}, Outcome::Verdict,      N},
    {"finishTestWithStatusImageHiding",            statusImageHidden,            {N, Clr,        N, N, Y}, Outcome::Verdict,      Y},
    {"finishTestWithStatusImageHidingRecordFirst", statusImageHiddenRecordFirst, {N, Clr,        N, N, Y}, Outcome::Verdict,      Y},
    {"reportSettingsDialogSkip",                   settingsDialogSkip,           {N, Clr,        N, Y, Y}, Outcome::SettingsSkip, {}},
    {"resetCounterAndFinishTest",                  resetCounter,                 {N, Clr,        Y, N, Y}, Outcome::Unreported,   Y},
    {"finishManualTest",                           finishManual,                 {N, Clr,        N, N, Y}, Outcome::Unreported,   N},
};
// clang-format on

Names recordsOf(Outcome outcome) {
  // The list starts out empty in each run, so an ending without a report, and likewise a retry,
  // must leave no record at all.
  switch (outcome) {
    case Outcome::Verdict: return {kRecord};
    case Outcome::Skip:
    case Outcome::SettingsSkip: return {"M_Earpiece#Skip"};
    case Outcome::Retry:
    case Outcome::Unreported: break;
  }
  return {};
}

// The messages expected after the ending, in order. An ending that moves on has the start of Loud
// Speaker as its last message; one that repeats has just the second start of Earpiece.
Names messagesOf(Outcome outcome) {
  switch (outcome) {
    case Outcome::Verdict: return {kMessage, kNextRunning};
    case Outcome::Skip: return {"*%Hello#Earpiece#Skip#%*", kNextRunning};
    case Outcome::SettingsSkip: return {"*%Hello#Earpiece#skip#%*", kNextRunning};
    case Outcome::Retry: return {kEarpieceRunning};
    case Outcome::Unreported: break;
  }
  return {kNextRunning};
}

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

// The bool is the value of bRetap before the ending, so the 13 rows give 26 tests. Running from
// both values is what separates Kept from Cleared and Set.
class RunnerEndingTest : public RunnerTest,
                         public ::testing::WithParamInterface<std::tuple<EndingCase, bool>> {};

// The flags and the page after each ending, from either value of bRetap. Every ending that moves
// on to the next token clears bRetap, so that the next test never takes itself for a retry.
TEST_P(RunnerEndingTest, EndingMatchesTheSummary) {
  const auto& [c, retapBefore] = GetParam();
  standIn("Earpiece");
  // This start opens no page. A page seen after the ending can therefore only be that of Earpiece,
  // which makes the dismissal visible.
  standIn("Loud Speaker", [](ViewController&) {});
  startRun("M_Earpiece#M_Loud Speaker#");
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  // This call also takes the first message out of the way: the comparison after the ending expects
  // just what was sent since.
  ASSERT_THAT(received(*station), ElementsAre(kEarpieceRunning));
  ASSERT_TRUE(pageShown());
  auto image = runner->makeImageView(100, 100);
  // Values that no reset would leave behind: true for the flags and 7 for the counter.
  runner->bTap = true;
  runner->bRetap = retapBefore;
  runner->counter = 7;
  runner->bSettingSkipDialog = true;

  c.end(*runner, image);

  const Summary& summary = c.summary;
  EXPECT_EQ(runner->bTap, !summary.clearsBTap);
  // With Kept the result follows the value before: true stays true and false stays false.
  const bool retapAfter =
      summary.retap == Retap::Set || (summary.retap == Retap::Kept && retapBefore);
  EXPECT_EQ(runner->bRetap, retapAfter);
  EXPECT_EQ(runner->counter, summary.resetsCounter ? 0 : 7);
  EXPECT_EQ(runner->bSettingSkipDialog, !summary.clearsSettingSkipDialog);
  EXPECT_EQ(pageShown(), !summary.dismissesPage);
  EXPECT_EQ(runner->TestResult, recordsOf(c.outcome));
  EXPECT_EQ(received(*station), messagesOf(c.outcome));
  const bool again = c.outcome == Outcome::Retry;
  EXPECT_EQ(starts["Earpiece"], again ? 2 : 1);
  EXPECT_EQ(starts["Loud Speaker"], again ? 0 : 1);
  // indx is the position after the started token: 1 when Earpiece at position 0 runs again, 2 once
  // Loud Speaker at position 1 has started.
  EXPECT_EQ(runner->indx, again ? 1 : 2);
  if (c.statusImageHidden) {
    EXPECT_EQ(image->superview(), nullptr);
    EXPECT_EQ(image->hidden, *c.statusImageHidden);
  } else {
    EXPECT_NE(image->superview(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Endings, RunnerEndingTest,
                         ::testing::Combine(::testing::ValuesIn(kEndings), ::testing::Bool()),
                         [](const auto& paramInfo) {
                           // Test names must be unique within the suite, so the run that begins
                           // with bRetap set gets a suffix.
                           return std::string(std::get<0>(paramInfo.param).name) +
                                  (std::get<1>(paramInfo.param) ? "AfterRetry" : "");
                         });

// Covers calls that arrive late, twice or at an impossible position, where the chain must neither
// move nor record a second time.
class RunnerGuardTest : public RunnerTest {};

// A test whose delayed step still reports after the operator's verdict moves the chain on once.
TEST_F(RunnerGuardTest, DelayedStepAfterTheVerdictDoesNothing) {
  standIn("Earpiece", [](ViewController& r) {
    showPage(r, "Earpiece");
    r.ManualViewController->presentViewController(r.makeVerdictAlert("Earpiece", "", "Earpiece"),
                                                  true);
    // The step is bound to the attempt in which it was scheduled. The verdict ends that attempt,
    // so the step must not report when its 2000 ms are over.
    r.afterInAttempt(milliseconds(2000), [](ViewController& later) {
      later.reportVerdictAndContinue("*%Hello#Earpiece#fail#%*", "M_Earpiece#Fail");
    });
  });
  standIn("Loud Speaker", [](ViewController&) {});
  // The third token would be started if the late step moved the chain on, and would raise the
  // count for Earpiece to 2 and indx to 3.
  startRun("M_Earpiece#M_Loud Speaker#M_Earpiece#");
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  ASSERT_TRUE(tapButtonWithTitle("Yes"));
  // Goes well past the 2000 ms, so the delayed step has had its time.
  advanceMs(3000);

  EXPECT_EQ(runner->TestResult, (Names{"M_Earpiece#Pass"}));
  EXPECT_THAT(received(*station), ElementsAre(kEarpieceRunning, kMessage, kNextRunning));
  EXPECT_EQ(starts["Earpiece"], 1);
  EXPECT_EQ(starts["Loud Speaker"], 1);
  EXPECT_EQ(runner->indx, 2);
}

// Two prompts for one attempt (as a return from a call can show): only the first answer counts.
TEST_F(RunnerGuardTest, SecondPromptOfAnEndedAttemptDoesNothing) {
  std::shared_ptr<UIAlertController> second;
  standIn("Earpiece", [&second](ViewController& r) {
    showPage(r, "Earpiece");
    r.ManualViewController->presentViewController(r.makeVerdictAlert("Earpiece", "", "Earpiece"),
                                                  true);
    // Made while the attempt is still running, and so belonging to it, but presented after the
    // first prompt has ended that attempt.
    second = r.makeVerdictAlert("Earpiece", "", "Earpiece");
  });
  standIn("Loud Speaker", [](ViewController&) {});
  startRun("M_Earpiece#M_Loud Speaker#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  ASSERT_TRUE(tapButtonWithTitle("Yes"));
  ASSERT_TRUE(second);
  runner->ManualViewController->presentViewController(second, true);
  // Makes sure that the tap on "No" below lands on the stale prompt and not on some other alert.
  ASSERT_EQ(topAlert(), second);
  ASSERT_TRUE(tapButtonWithTitle("No"));

  EXPECT_EQ(runner->TestResult, (Names{"M_Earpiece#Pass"}));
  EXPECT_EQ(starts["Loud Speaker"], 1);
  EXPECT_EQ(runner->indx, 2);
}

TEST_F(RunnerGuardTest, EndingAfterTheChainHasEndedDoesNothing) {
  standIn("Earpiece");
  startRun("M_Earpiece#G_Charger#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  // Ends the one manual test, which opens grading. From here on no attempt is running.
  runner->reportPromptVerdict("Earpiece", "#pass#%*", "#Pass");
  ASSERT_EQ(gradingScreens.size(), 1u);
  // Emptied here so that the check at the end speaks for the three late calls alone: they must not
  // even print the line about a missing position.
  Console::clear();

  runner->reportManualResultAndContinue(kMessage, kRecord);
  runner->finishManualTest(nullptr);
  runner->retryCurrentTest();
  EXPECT_EQ(runner->TestResult, (Names{kRecord}));
  EXPECT_EQ(gradingScreens.size(), 1u);
  EXPECT_EQ(starts["Earpiece"], 1);
  EXPECT_THAT(Console::lines(), IsEmpty());
}

TEST_F(RunnerGuardTest, StartingOutsideTheListPrintsOneLine) {
  standIn("Earpiece");
  startRun("M_Earpiece#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  // The list holds two entries, Earpiece and the end mark, so 5 lies outside it.
  runner->indx = 5;
  Console::clear();
  runner->reportManualResultAndContinue(kMessage, kRecord);
  EXPECT_THAT(Console::lines(), ElementsAre("No manual test at position 5 of 2"));
  // The verdict is recorded although no next test can be started. The position stays at 5, and
  // grading does not open.
  EXPECT_EQ(runner->TestResult, (Names{kRecord}));
  EXPECT_EQ(runner->indx, 5);
  EXPECT_THAT(gradingScreens, IsEmpty());
}

TEST_F(RunnerGuardTest, RetryNeverStepsBelowTheFirstToken) {
  standIn("Earpiece");
  startRun("M_Earpiece#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  // A retry steps back one position before it starts the test. From 0 that would be -1, so it has
  // to stay at 0; the start then leaves indx at 1.
  runner->indx = 0;
  runner->retryCurrentTest();
  EXPECT_EQ(starts["Earpiece"], 2);
  EXPECT_EQ(runner->indx, 1);
}

TEST_F(RunnerGuardTest, TimedTestFinishesOneSecondLaterWithinItsAttempt) {
  int finished = 0;
  standIn("Earpiece", [](ViewController& r) {
    showPage(r, "Earpiece");
    // finishTimedTest takes this button off the page, so it has to be on the page first for the
    // removal to show.
    r.tempUiButton = r.makeSkipButton();
    r.ManualViewController->view()->addSubview(r.tempUiButton);
  });
  startRun("M_Earpiece#M_Earpiece#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  runner->finishTimedTest([&finished](ViewController&) { ++finished; });
  // The button goes at once, while the continuation waits for 1000 ms.
  EXPECT_EQ(runner->tempUiButton->superview(), nullptr);
  advanceMs(999);
  EXPECT_EQ(finished, 0);
  advanceMs(1);
  EXPECT_EQ(finished, 1);

  // The next attempt ends before its second has passed: its continuation never runs.
  runner->reportManualResultAndContinue(kMessage, kRecord);
  // This continuation belongs to the second attempt, which the next line ends before any time has
  // passed. The count has to stay at 1.
  runner->finishTimedTest([&finished](ViewController&) { ++finished; });
  runner->reportManualResultAndContinue(kMessage, kRecord);
  advanceMs(2000);
  EXPECT_EQ(finished, 1);
}

TEST_F(RunnerGuardTest, HeadsetSkipAlsoDropsTheRouteObserverAndResetsTheColour) {
  const std::pair<const char*, bool> cases[] = {
      {"Headphone Earpiece", true},
      {"Microphone Headset", true},
      {"Loud Speaker", false},
  };
  for (const auto& [name, headset] : cases) {
    SCOPED_TRACE(name);
    // A bare controller without a run: the skip is called directly on it, so each name starts from
    // clean observers and colours.
    auto runnerUnderTest = std::make_shared<ViewController>();
    auto& center = runnerUnderTest->BeforeNotification;
    // The route observer is the one a headset skip must drop. The become-active observer beside it
    // shows that nothing else is dropped.
    center.addObserver(runnerUnderTest, AVAudioSessionRouteChangeNotification,
                       [](const NSNotification&) {});
    center.addObserver(runnerUnderTest, UIApplicationDidBecomeActiveNotification,
                       [](const NSNotification&) {});
    // Red stands for a colour left over from a test; black afterwards shows the reset.
    runnerUnderTest->discriptionLabel->textColor = UIColor::redColor();
    runnerUnderTest->beginAttempt();
    auto skip = runnerUnderTest->makeMainSkipButton(runnerUnderTest->makeIconButton("x"), name);
    // Counted after the button is made, so the comparison below measures the skip alone: a headset
    // name loses exactly one observer, Loud Speaker none.
    const auto others = center.observerCount(runnerUnderTest.get());
    runnerUnderTest->buttonActionMainSkiptestWithSender(*skip);
    EXPECT_EQ(center.observerCount(runnerUnderTest.get(), AVAudioSessionRouteChangeNotification),
              headset ? 0u : 1u);
    EXPECT_EQ(center.observerCount(runnerUnderTest.get()), others - (headset ? 1 : 0));
    EXPECT_EQ(runnerUnderTest->discriptionLabel->textColor,
              headset ? UIColor::blackColor() : UIColor::redColor());
    EXPECT_EQ(runnerUnderTest->TestResult, (Names{std::string("M_") + name + "#Skip"}));
  }
}

}  // namespace
}  // namespace dvz::apptest
