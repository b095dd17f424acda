/*
 * Drives the grading screen as an operator does and checks what it offers, what it refuses, what
 * it records and when it sends each message. A test presents the screen with a grading list, sets
 * switches and pickers, taps NEXT, then moves the virtual clock and reads the messages at a
 * connected station. Records and the grading list live in the shared view controller, which
 * outlasts a screen, so cases that share a test clear the records first and dismiss the screen at
 * the end. The schedule is checked to the millisecond.
 */
#include <gmock/gmock.h>
#include "core/view_controller.h"
#include <gtest/gtest.h>

#include "grading_results_fixture.h"
#include "core/caption_label.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Not;

// Long enough for a frame on the loopback link; the device's queue runs, its clock stays.
constexpr std::int64_t kQuietReadMs = 20;

// For tests that care about what is offered, recorded and sent, but not about the exact time of
// each send.
class GradingScreenTest : public GradingResultsTest {
 protected:
  // Every message the station has received so far, in order.
  std::vector<std::string> drainMessages(Station& station) {
    // The loop ends at the first read that stays quiet for the whole wait. Delayed sends hang on
    // the virtual clock, which does not move here, so one that is not yet due is not collected.
    std::vector<std::string> out;
    while (auto message = nextMessage(station, kQuietReadMs)) out.push_back(*message);
    return out;
  }
};

// Kept in the order in which offeredItems() reports, because the test with all seven compares the
// two element by element.
const std::vector<std::string> kAllItems = {"Charger",        "Earphone",   "Original Packing",
                                            "Back Cover",     "Body Grade", "Display Grade",
                                            "Overall Grading"};

// What the screen offers the operator: an item's control takes input, and its caption is enabled.
std::vector<std::string> offeredItems(GradingVC& screen) {
  struct Item {
    const char* name;
    bool control;
    std::shared_ptr<UILabel> label;
  };
  // The overall row carries no label, which keeps it out of the caption check below; its caption
  // does not follow its control.
  const Item items[] = {
      {"Charger", screen.chargerSwitch->enabled, screen.chargerLabel},
      {"Earphone", screen.earphoneSwitch->enabled, screen.earphoneLabel},
      {"Original Packing", screen.originalPackingSwitch->enabled, screen.OriginalpackingLabel},
      {"Back Cover", screen.backCoverPickerView->userInteractionEnabled, screen.backcoverLabel},
      {"Body Grade", screen.bodyGradePickerView->userInteractionEnabled, screen.bodygradeLabel},
      {"Display Grade", screen.displayGradePickerView->userInteractionEnabled,
       screen.displaygradeLabel},
      {"Overall Grading", screen.overallGradingPickerView->userInteractionEnabled, nullptr},
  };
  std::vector<std::string> out;
  for (const Item& item : items) {
    if (item.label) {
      // Caption and control have to agree for each of the six other items, so every caller of this
      // function checks that as well.
      EXPECT_EQ(isLabelEnabled(*item.label), item.control) << item.name;
    }
    if (item.control) out.push_back(item.name);
  }
  // The overall caption is never touched: it stays as the scene made it.
  EXPECT_FALSE(isLabelEnabled(*screen.overallGradingLabel));
  return out;
}

TEST_F(GradingScreenTest, TheGradingListEnablesItsItemsByExactNameAndAnyOtherNameTheOverallGrade) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::string> offered;
  };
  // Names are matched with case and spaces: "Earphone " with its trailing space is not the
  // earphone, and counts as an unknown name that opens the overall grade. An empty list has no
  // such name and opens nothing.
  const Case cases[] = {
      {"empty", {}, {}},
      {"overall only", {"Overall Grading"}, {"Overall Grading"}},
      {"misspelt names", {"charger", "Body grade", "Earphone "}, {"Overall Grading"}},
      {"all seven", kAllItems, kAllItems},
      {"details without overall", {"Back Cover", "Display Grade"}, {"Back Cover", "Display Grade"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = presentGrading(c.list);
    EXPECT_THAT(offeredItems(*screen), ElementsAreArray(c.offered));
    for (const auto& picker : {screen->backCoverPickerView, screen->bodyGradePickerView,
                               screen->displayGradePickerView, screen->overallGradingPickerView}) {
      // All four pickers start at row 1, "A", whether they are enabled or not. A submit with
      // nothing touched therefore grades an A, which the later cases build on.
      EXPECT_EQ(picker->selectedRowInComponent(0), 1);
      EXPECT_EQ(picker->titleForRow(1, 0), "A");
    }
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
  }
}

TEST_F(GradingScreenTest, AnOverallGradeWorseThanEveryEnabledDetailIsRefusedAndNothingIsRecorded) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::pair<std::string, std::string>> picks;  // caption, grade
    bool valid;
  };
  // The overall grade may be no worse than the worst enabled detail, from A+ down through A and B
  // to C. With back A+ and body C the worst is C, so an overall B passes; with back B and body A
  // the worst is B, so an overall C is refused. With no detail enabled there is nothing to
  // compare, and even a C passes.
  const Case cases[] = {
      {"back A+, overall A",
       {"Back Cover", "Overall Grading"},
       {{"Back Cover", "A+"}, {"Overall Grading", "A"}},
       false},
      {"back A+, body C, overall B",
       {"Back Cover", "Body Grade", "Overall Grading"},
       {{"Back Cover", "A+"}, {"Body Grade", "C"}, {"Overall Grading", "B"}},
       true},
      {"overall A+ is always valid",
       {"Back Cover", "Overall Grading"},
       {{"Back Cover", "A+"}, {"Overall Grading", "A+"}},
       true},
      {"overall C needs a C detail",
       {"Back Cover", "Body Grade", "Overall Grading"},
       {{"Back Cover", "B"}, {"Body Grade", "A"}, {"Overall Grading", "C"}},
       false},
      {"overall C with display C",
       {"Display Grade", "Overall Grading"},
       {{"Display Grade", "C"}, {"Overall Grading", "C"}},
       true},
      // The body picker shows "A" but takes no part.
      {"a disabled detail counts for nothing",
       {"Back Cover", "Overall Grading"},
       {{"Back Cover", "A+"}},
       false},
      {"no detail enabled", {"Overall Grading"}, {{"Overall Grading", "C"}}, true},
  };
  auto station = connectStation();
  ASSERT_TRUE(station);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The records belong to the shared controller, so those of the case before would make the
    // checks for empty and not empty meaningless.
    sharedViewController()->TestResult.clear();
    auto screen = presentGrading(c.list);
    for (const auto& [caption, grade] : c.picks) {
      // A caption that is none of the three details selects the overall picker.
      const auto& picker = caption == "Back Cover"      ? screen->backCoverPickerView
                           : caption == "Body Grade"    ? screen->bodyGradePickerView
                           : caption == "Display Grade" ? screen->displayGradePickerView
                                                        : screen->overallGradingPickerView;
      // The pick acts as the operator's and fails on a disabled picker, so a case may pick only
      // items that its list enables.
      ASSERT_TRUE(picker->pickRowWithTitle(grade)) << caption;
    }
    // The verdict is asked for directly first; the tap on NEXT must then act on the same one.
    EXPECT_EQ(screen->validateGrading(), c.valid);
    ASSERT_TRUE(tapButtonWithTitle("NEXT"));
    if (c.valid) {
      EXPECT_FALSE(topAlert());
      EXPECT_FALSE(sharedViewController()->TestResult.empty());
    } else {
      auto alert = topAlert();
      ASSERT_TRUE(alert);
      EXPECT_EQ(alert->title, "Invalid Grading");
      EXPECT_EQ(alert->message, "Overall grading should be equal or higher than lowest grading");
      ASSERT_EQ(alert->actions().size(), 1u);
      EXPECT_EQ(alert->actions()[0]->title(), "Ok");
      EXPECT_THAT(sharedViewController()->TestResult, IsEmpty());
      ASSERT_TRUE(tapAlertAction("Ok"));
      advanceMs(300);
      // Nothing was disabled: the operator may grade again.
      EXPECT_TRUE(screen->nextButton()->enabled);
      EXPECT_TRUE(screen->overallGradingPickerView->userInteractionEnabled);
    }
    // Long enough for every delayed send; a refused grading sends nothing at all, and nothing it
    // offered was taken away.
    advanceMs(2000);
    // Reading everything also leaves the link quiet for the next case, which uses the same
    // station.
    const std::vector<std::string> sent = drainMessages(*station);
    if (c.valid) {
      EXPECT_THAT(sent, Not(IsEmpty()));
    } else {
      EXPECT_THAT(sent, IsEmpty());
      // The refused cases name their items in screen order, so the list itself serves as the
      // expected offer.
      EXPECT_THAT(offeredItems(*screen), ElementsAreArray(c.list));
    }
    // The next case presents from the same root, so this screen, and the results screen a valid
    // grading has brought up by now, must be gone first.
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
  }
}

// Whether the control of a named item still takes input: a delayed send disables it.
bool takesInput(GradingVC& screen, const std::string& item) {
  if (item == "Charger") return screen.chargerSwitch->enabled;
  if (item == "Earphone") return screen.earphoneSwitch->enabled;
  if (item == "Original Packing") return screen.originalPackingSwitch->enabled;
  if (item == "Back Cover") return screen.backCoverPickerView->userInteractionEnabled;
  if (item == "Body Grade") return screen.bodyGradePickerView->userInteractionEnabled;
  if (item == "Display Grade") return screen.displayGradePickerView->userInteractionEnabled;
  // Every other name ends here, "Overall Grading" among them, so a misspelt item would read the
  // overall picker.
  return screen.overallGradingPickerView->userInteractionEnabled;
}

bool showsLoading(GradingVC& screen) {
  // Looks only at the direct subviews of the screen's view, and wants the image both named
  // "loading" and animated.
  for (const auto& view : screen.view()->subviews()) {
    auto image = std::dynamic_pointer_cast<UIImageView>(view);
    if (image && image->image && image->image->name() == "loading" && image->image->isAnimated()) {
      return true;
    }
  }
  return false;
}

// One expected message: when it leaves, which control it disables and its exact text.
struct Send {
  std::int64_t atMs;  // after the submit
  std::string item;
  std::string message;
};

// For tests of the exact times. The helper counts from the submit, so no virtual time may pass
// between the tap on NEXT and its call.
class GradingScheduleTest : public GradingResultsTest {
 protected:
  // From the submit on: each message leaves exactly at its time (its control takes input up to the
  // millisecond before and not after), and the results screen comes exactly at `resultsAtMs`.
  void expectSchedule(GradingVC& screen, Station& station, const std::vector<Send>& sends,
                      std::int64_t resultsAtMs) {
    // The virtual milliseconds since the submit. Sends must come in rising order, since each step
    // advances by the difference: from 100 to 350 it goes 249, looks, then goes 1 more.
    std::int64_t now = 0;
    for (const Send& send : sends) {
      SCOPED_TRACE(send.message);
      // A send at 0 leaves with the submit itself, so there is no millisecond before it to look
      // at, and its control is already off.
      if (send.atMs > 0) {
        advanceMs(send.atMs - 1 - now);
        EXPECT_TRUE(takesInput(screen, send.item));
        // Nothing has left early: a short wall-time read finds the link quiet.
        EXPECT_EQ(nextMessage(station, kQuietReadMs), std::nullopt);
        advanceMs(1);
        now = send.atMs;
      }
      EXPECT_FALSE(takesInput(screen, send.item));
      EXPECT_EQ(nextMessage(station), send.message);
    }
    // The results are held to the same rule: one millisecond early the loading image still shows
    // and nothing is presented, and on the last one they change places.
    advanceMs(resultsAtMs - 1 - now);
    EXPECT_EQ(screen.presentedViewController(), nullptr);
    EXPECT_TRUE(showsLoading(screen));
    advanceMs(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<ResultVC>(screen.presentedViewController()));
    EXPECT_FALSE(showsLoading(screen));
  }
};

TEST_F(GradingScheduleTest, WithEveryItemGradedTheMessagesAndTheResultsComeOnTheFixedSchedule) {
  auto station = connectStation();
  ASSERT_TRUE(station);
  auto screen = presentGrading(kAllItems);
  ASSERT_TRUE(screen->chargerSwitch->setOnByUser(true));
  ASSERT_TRUE(screen->originalPackingSwitch->setOnByUser(true));
  ASSERT_TRUE(screen->backCoverPickerView->pickRowWithTitle("A+"));
  ASSERT_TRUE(screen->bodyGradePickerView->pickRowWithTitle("B"));
  ASSERT_TRUE(screen->displayGradePickerView->pickRowWithTitle("C"));
  // C passes because the display grade is C as well; with back A+ and body B alone it would be
  // refused.
  ASSERT_TRUE(screen->overallGradingPickerView->pickRowWithTitle("C"));

  ASSERT_TRUE(tapButtonWithTitle("NEXT"));
  // The earphone switch was never touched and is recorded as "No". The overall grade is recorded
  // last, although its message is the first to leave.
  EXPECT_THAT(
      sharedViewController()->TestResult,
      ElementsAre("G_Charger#Yes", "G_Earphone#No", "G_Original Packing#Yes", "G_Back Cover#A+",
                  "G_Body Grade#B", "G_Display Grade#C", "G_Overall Grading#C"));
  // What the controls show after the submit changes nothing that was read, and the button is
  // spent.
  EXPECT_TRUE(screen->chargerSwitch->setOnByUser(false));
  // These two controls take input until their own sends at 100 and 1100 ms, yet the messages below
  // still say "Yes" and "B": the values were read at the submit. The overall picker went off with
  // the submit, so its pick fails.
  EXPECT_TRUE(screen->bodyGradePickerView->pickRowWithTitle("A+"));
  EXPECT_FALSE(screen->overallGradingPickerView->pickRowWithTitle("A+"));
  EXPECT_FALSE(tapButtonWithTitle("NEXT"));

  expectSchedule(*screen, *station,
                 {{0, "Overall Grading", "*%Hello#Overall Grading#C#%*"},
                  {100, "Charger", "*%Hello#Charger#Yes#%*"},
                  {350, "Earphone", "*%Hello#Earphone#No#%*"},
                  {600, "Original Packing", "*%Hello#Original Packing#Yes#%*"},
                  {850, "Back Cover", "*%Hello#Back Cover#A+#%*"},
                  {1100, "Body Grade", "*%Hello#Body Grade#B#%*"},
                  {1350, "Display Grade", "*%Hello#Display Grade#C#%*"}},
                 1600);
  // Still seven: the delayed sends add no records of their own.
  EXPECT_EQ(sharedViewController()->TestResult.size(), 7u);
  for (const auto& caption :
       {screen->chargerLabel, screen->earphoneLabel, screen->OriginalpackingLabel,
        screen->backcoverLabel, screen->bodygradeLabel, screen->displaygradeLabel}) {
    EXPECT_FALSE(isLabelEnabled(*caption)) << caption->text();
  }
}

TEST_F(GradingScheduleTest, TheChainOfLaterSendsStartsAt350MsWhateverComesFirst) {
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::string> records;
    std::vector<Send> sends;
    std::int64_t resultsAtMs;
  };
  const std::string overallA = "*%Hello#Overall Grading#A#%*";
  // The charger has its own time, 100 ms. The other listed items, overall aside, follow from 350
  // ms at steps of 250, and the results take the next step: one such item gives 350 + 250 = 600,
  // none gives 350. The overall grade is recorded and sent even when it is not listed, with its
  // preselected A.
  const Case cases[] = {
      {"nothing listed: the preselected overall grade alone",
       {},
       {"G_Overall Grading#A"},
       {{0, "Overall Grading", overallA}},
       350},
      {"charger and original packing: the charger does not move the chain",
       {"Charger", "Original Packing"},
       {"G_Charger#No", "G_Original Packing#No", "G_Overall Grading#A"},
       {{0, "Overall Grading", overallA},
        {100, "Charger", "*%Hello#Charger#No#%*"},
        {350, "Original Packing", "*%Hello#Original Packing#No#%*"}},
       600},
      {"earphone alone",
       {"Earphone"},
       {"G_Earphone#No", "G_Overall Grading#A"},
       {{0, "Overall Grading", overallA}, {350, "Earphone", "*%Hello#Earphone#No#%*"}},
       600},
      {"a detail first",
       {"Display Grade", "Overall Grading"},
       {"G_Display Grade#A", "G_Overall Grading#A"},
       {{0, "Overall Grading", overallA}, {350, "Display Grade", "*%Hello#Display Grade#A#%*"}},
       600},
  };
  auto station = connectStation();
  ASSERT_TRUE(station);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sharedViewController()->TestResult.clear();
    auto screen = presentGrading(c.list);
    ASSERT_TRUE(tapButtonWithTitle("NEXT"));
    EXPECT_THAT(sharedViewController()->TestResult, ElementsAreArray(c.records));
    // This reads every message of the case, so the next one starts on a quiet link.
    expectSchedule(*screen, *station, c.sends, c.resultsAtMs);
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
  }
}

TEST_F(GradingScreenTest, TheScreenSaysSoWhenItGoes) {
  {
    // The block ends the test's own hold on the screen, so nothing here keeps it alive when the
    // console is read. The console matches whole lines, so the text below must equal the printed
    // line letter for letter.
    auto screen = presentGrading({});
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
  }
  EXPECT_TRUE(Console::contains("Grading VC is deintialised"));
}

}  // namespace
}  // namespace dvz::apptest
