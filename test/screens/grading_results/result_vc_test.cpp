/*
 * Drives the results screen on a virtual clock and a task queue and checks what ends up in its
 * table, tabs and labels and on the link to a station. The tests of the screen itself mostly
 * present it with a list of records, tap or swipe, let the queue run until idle so that late icon
 * updates are in, and compare rows read back from the visible cells. The submit tests follow the
 * final page to the end of the run. There two clocks matter: advanceMs moves virtual time, while
 * socket traffic needs wall time from queue_.runUntil. The later fixtures build on each other,
 * from submitting to a full link to a vanished station.
 */
#include <gmock/gmock.h>
#include "core/view_controller.h"
#include <gtest/gtest.h>

#include "grading_results_fixture.h"
#include "link_probe.h"
#include "platform/ui/animation.h"
#include "platform/ui/render.h"
#include "screens/grading_results/result_rows.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Expected for the words "Pass", "Yes", "A+" and "A" in exactly this spelling.
const UIColor kGreen(0.3, 0.73, 0.09, 1);

// A record is a tab letter, an underscore, a name, a # and a word. Three records belong to
// Automatic (A), five to Manual (M) and three to Grading (G), mixed together so that a tab has to
// filter and still keep the order. "X_Stray" has a letter of no tab and must not show up in any of
// them.
const std::vector<std::string> kRecords = {
    "A_Battery#Pass",        "M_GPS#Skip",     "A_RAM#pass",           "M_Fingerprint Sensor#Pass",
    "M_Camera Front#Denied", "G_Body Grade#B", "M_Battery Drain#Pass", "G_Charger#No",
    "M_Action Button#Fail",  "X_Stray#Pass",   "A_Mystery#NA",         "G_Overall Grading#A",
};

// One table row as plain values. The defaulted comparison lets the matchers compare whole rows,
// and the stream operator makes a mismatch print as readable text.
struct Row {
  std::string name, word;
  UIColor colour;
  std::string icon;
  friend bool operator==(const Row&, const Row&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Row& r) {
    return os << r.name << " | " << r.word << " | " << r.colour << " | " << r.icon;
  }
};

// Sees visible cells only, so a row scrolled out of view would be missing from the result. Cells
// of another type are skipped, and "(none)" marks a row that has no image at all.
std::vector<Row> rowsOf(ResultVC& screen) {
  std::vector<Row> rows;
  for (const auto& cell : screen.tableView->visibleCells()) {
    auto row = std::dynamic_pointer_cast<ResultTableViewCell>(cell);
    if (!row) continue;
    const auto& image = row->testImageView->image;
    rows.push_back({row->testNameLabel->text(), row->testStatuslabel->text(),
                    row->testStatuslabel->textColor, image ? image->name() : "(none)"});
  }
  return rows;
}

// Whether the table shows an empty state, and its text.
std::optional<std::string> emptyState(ResultVC& screen) {
  auto empty = screen.EmptyTabView;
  // An empty view that has no superview, or sits in something other than the table, counts as not
  // shown. The "(no text)" below keeps a shown view without its text view distinct from that.
  if (!empty->superview() || empty->superview() != screen.tableView) return std::nullopt;
  return empty->emptyTextView ? empty->emptyTextView->text() : "(no text)";
}

using ResultScreenTest = GradingResultsTest;

TEST_F(ResultScreenTest, EachTabListsItsRecordsInOrderWithNameWordColourAndIcon) {
  auto screen = presentResults(kRecords);
  EXPECT_TRUE(screen->automaticButtonPressed);
  // Matching of words is case-sensitive, so "pass" for RAM is orange where "Pass" for Battery is
  // green. Mystery gets the fallback icon "Logo", as Battery Drain does on the Manual tab.
  const std::vector<Row> automatic = {{"Battery", "Pass", kGreen, "battery96"},
                                      {"RAM", "pass", UIColor::orangeColor(), "ram96"},
                                      {"Mystery", "NA", UIColor::lightGrayColor(), "Logo"}};
  EXPECT_THAT(rowsOf(*screen), ElementsAreArray(automatic));
  EXPECT_FALSE(emptyState(*screen));

  ASSERT_TRUE(tapButtonWithTitle("Manual"));
  // The icons are set in a task of their own, after the rows have been handed to the table.
  EXPECT_NE(rowsOf(*screen).front().icon, "GPS");
  queue_.runUntilIdle();
  EXPECT_THAT(rowsOf(*screen),
              ElementsAre(Row{"GPS", "Skip", UIColor::lightGrayColor(), "GPS"},
                          Row{"Face ID", "Pass", kGreen, "face_id120"},
                          Row{"Camera Front", "Denied", UIColor::orangeColor(), "Camera_Front120"},
                          Row{"Battery Drain", "Pass", kGreen, "Logo"},
                          Row{"Action Button", "Fail", UIColor::redColor(), "unmute_state"}));

  ASSERT_TRUE(tapButtonWithTitle("Grading"));
  queue_.runUntilIdle();
  EXPECT_THAT(rowsOf(*screen),
              ElementsAre(Row{"Body Grade", "B", UIColor::orangeColor(), "Body_grade120"},
                          Row{"Charger", "No", UIColor::redColor(), "Charger120"},
                          Row{"Overall Grading", "A", kGreen, "Overall_grading120"}));
  // The shared list still holds all twelve records, the stray one included: switching tabs filters
  // into the screen's own list and leaves the source alone.
  EXPECT_THAT(sharedViewController()->TestResult, ElementsAreArray(kRecords));
}

// The record stays the same and only the model changes. For a model on the list both the name and
// the icon switch to the Face ID ones; any other model here, such as "iPhone 16", keeps the name
// from the record and the "fingerprint" icon.
TEST_F(ResultScreenTest, TheFingerprintRowIsNamedFaceIDByTheResultsScreensOwnModelList) {
  struct Case {
    const char* model;
    const char* name;
    const char* icon;
  };
  const Case cases[] = {
      {"iPhone 12 Pro", "Face ID", "face_id120"},
      {"iPhone X", "Face ID", "face_id120"},
      {"iPhone 14 Pro", "Fingerprint Sensor", "fingerprint"},
      {"iPhone 16", "Fingerprint Sensor", "fingerprint"},
      {"iPad Air 3", "Face ID", "face_id120"},
      {"iPad Pro 11 inch 2nd Generation", "Face ID", "face_id120"},
      {"iPad Air 5", "Fingerprint Sensor", "fingerprint"},
      {"iPhone SE 2nd Gen", "Fingerprint Sensor", "fingerprint"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    useModel(c.model);
    auto screen = presentResults({"M_Fingerprint Sensor#Pass"});
    ASSERT_TRUE(tapButtonWithTitle("Manual"));
    queue_.runUntilIdle();
    EXPECT_THAT(rowsOf(*screen), ElementsAre(Row{c.name, "Pass", kGreen, c.icon}));
    // Each case presents from the same root, so the screen has to be gone before the next one goes
    // up.
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
  }
}

// The whole word has to match, letter case included. Orange is the result for words outside the
// green, grey and red groups, from "B" and "pass" to the empty word.
TEST_F(ResultScreenTest, WordsTakeTheirColourByExactComparison) {
  struct Case {
    const char* word;
    UIColor colour;
  };
  const Case cases[] = {
      {"Pass", kGreen},
      {"Yes", kGreen},
      {"A+", kGreen},
      {"A", kGreen},
      {"NA", UIColor::lightGrayColor()},
      {"Skip", UIColor::lightGrayColor()},
      {"Fail", UIColor::redColor()},
      {"No", UIColor::redColor()},
      {"C", UIColor::redColor()},
      {"B", UIColor::orangeColor()},
      {"pass", UIColor::orangeColor()},
      {"Denied", UIColor::orangeColor()},
      {"", UIColor::orangeColor()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(resultWordColor(c.word), c.colour);
  }
}

// The icon key is the text before the first #, prefix included, and the name is the same text
// without the prefix. The word ends at a second #, so "A_Battery#Pass#extra" gives "A_Battery",
// "Battery" and "Pass". Missing pieces come back as empty strings: "M_Odd" has no word, and "M"
// has neither name nor word.
TEST_F(ResultScreenTest, ARecordSplitsIntoIconKeyNameAndWord) {
  struct Case {
    const char* record;
    ResultRecordParts parts;
  };
  const Case cases[] = {
      {"M_GPS#Skip", {"M_GPS", "GPS", "Skip"}},
      {"A_Battery#Pass#extra", {"A_Battery", "Battery", "Pass"}},
      {"G_Back Cover#A+", {"G_Back Cover", "Back Cover", "A+"}},
      {"M_Odd", {"M_Odd", "Odd", ""}},
      {"M", {"M", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    const ResultRecordParts parts = parseResultRecord(c.record);
    // Compared one member at a time, so that a failure names the part that differs.
    EXPECT_EQ(parts.iconKey, c.parts.iconKey);
    EXPECT_EQ(parts.name, c.parts.name);
    EXPECT_EQ(parts.word, c.parts.word);
  }
}

TEST_F(ResultScreenTest, EmptyListsShowTheEmptyViewExceptOnTheGradingTab) {
  auto screen = presentResults({"M_GPS#Pass"});
  // Straight after presentation the view still has the text from its nib; the tab's own message
  // appears once a tab button has been tapped, as the later return to Automatic shows.
  EXPECT_EQ(emptyState(*screen), kEmptyViewNibText);
  EXPECT_THAT(rowsOf(*screen), IsEmpty());

  ASSERT_TRUE(tapButtonWithTitle("Manual"));
  EXPECT_FALSE(emptyState(*screen));
  EXPECT_EQ(rowsOf(*screen).size(), 1u);

  ASSERT_TRUE(tapButtonWithTitle("Automatic"));
  EXPECT_EQ(emptyState(*screen), "No automatic result to show");
  EXPECT_TRUE(findLabelWithText("No automatic result to show"));

  ASSERT_TRUE(tapButtonWithTitle("Grading"));
  // Grading has no records either, yet it shows a bare table. The empty view that Automatic put in
  // has to be taken out again, and its label must no longer be found on the screen.
  EXPECT_FALSE(emptyState(*screen));
  EXPECT_FALSE(findLabelWithText("No automatic result to show"));
  EXPECT_THAT(rowsOf(*screen), IsEmpty());

  // Emptying the shared list under the open screen is enough, because the tap that follows reads
  // it afresh.
  sharedViewController()->TestResult.clear();
  ASSERT_TRUE(tapButtonWithTitle("Manual"));
  EXPECT_EQ(emptyState(*screen), "No manual result to show");
  // Only one empty view is ever in the table.
  int emptyViews = 0;
  for (const auto& v : screen->tableView->subviews()) {
    emptyViews += std::dynamic_pointer_cast<EmptyView>(v) ? 1 : 0;
  }
  EXPECT_EQ(emptyViews, 1);
}

// A left swipe goes one tab towards Grading and a right swipe one tab towards Automatic. At either
// end the tab stays where it is but the line is still printed. The upward case has no line, which
// also selects the direct call to the handler below.
TEST_F(ResultScreenTest, TabsAndSwipesMoveOneTabWithoutWrappingAndSwipesAlwaysSaySo) {
  enum Tab { Automatic, Manual, Grading };
  struct Case {
    Tab from;
    unsigned direction;
    Tab to;
    const char* line;
  };
  const Case cases[] = {
      {Automatic, UISwipeGestureRecognizerDirectionLeft, Manual, "You tapped left"},
      {Manual, UISwipeGestureRecognizerDirectionLeft, Grading, "You tapped left"},
      {Grading, UISwipeGestureRecognizerDirectionLeft, Grading, "You tapped left"},
      {Grading, UISwipeGestureRecognizerDirectionRight, Manual, "You tapped right"},
      {Manual, UISwipeGestureRecognizerDirectionRight, Automatic, "You tapped right"},
      {Automatic, UISwipeGestureRecognizerDirectionRight, Automatic, "You tapped right"},
      {Manual, UISwipeGestureRecognizerDirectionUp, Manual, nullptr},
  };
  const char* const titles[] = {"Automatic", "Manual", "Grading"};
  auto screen = presentResults(kRecords);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(titles[c.from]) + " swiped " + std::to_string(c.direction));
    // Tapping the starting tab gives each case a known state, wherever the one before it ended.
    // The console is cleared after the tap, so that only output from the swipe is compared.
    ASSERT_TRUE(tapButtonWithTitle(titles[c.from]));
    Console::clear();
    // Remembers when the pulse of the target tab last started. The 1 ms step that follows gives a
    // restarted pulse a different start time; without it, a swipe at the last tab that wrongly
    // fired the button again would look the same as the pulse from the tap.
    const auto pulseBefore = [&] {
      const std::shared_ptr<UIButton> tabs[] = {
          screen->automaticResultButton, screen->manualResultButton, screen->gradingResultButton};
      return layerAnimationStart(*tabs[c.to], "ColorPulse");
    }();
    advanceMs(1);
    if (c.line) {
      EXPECT_EQ(performSwipe(screen->view(), c.direction), 1u);
    } else {
      // An upward swipe is given straight to the handler, to show that a direction other than left
      // or right neither moves the tab nor prints a line.
      UISwipeGestureRecognizer other;
      other.direction = c.direction;
      screen->handleSwipe(other);
    }
    const bool flags[] = {screen->automaticButtonPressed, screen->manualButtonPressed,
                          screen->gradingButtonPressed};
    // The Tab values index the flags, underlines, buttons and titles alike, so these arrays must
    // all keep the order Automatic, Manual, Grading. Comparing each entry with the target proves
    // that exactly one tab is active.
    for (int t = Automatic; t <= Grading; ++t) EXPECT_EQ(flags[t], t == c.to) << titles[t];
    const std::shared_ptr<UIView> underlines[] = {screen->autoBottomview, screen->manualBottomview,
                                                  screen->gradingBottomview};
    for (int t = Automatic; t <= Grading; ++t) EXPECT_EQ(underlines[t]->hidden, t != c.to);
    EXPECT_EQ(Console::lines(),
              c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    // A move fires the tab button itself: its pulse starts again.
    const std::shared_ptr<UIButton> tabs[] = {
        screen->automaticResultButton, screen->manualResultButton, screen->gradingResultButton};
    const auto pulse = layerAnimationStart(*tabs[c.to], "ColorPulse");
    EXPECT_EQ(pulse != pulseBefore, c.from != c.to);
    for (int t = Automatic; t <= Grading; ++t) {
      EXPECT_EQ(tabs[t]->titleColorForState(UIControlStateNormal),
                t == c.to ? UIColor::whiteColor() : UIColor::lightGrayColor());
    }
  }
}

TEST_F(ResultScreenTest, ARepeatedTabTapReadsTheListAgainAndReplaysThePulse) {
  auto screen = presentResults({"M_GPS#Pass"});
  ASSERT_TRUE(tapButtonWithTitle("Manual"));
  auto pulse = layerAnimationForKey(*screen->manualResultButton, "ColorPulse");
  ASSERT_TRUE(pulse);
  EXPECT_EQ(pulse->keyPath, "backgroundColor");
  EXPECT_EQ(pulse->fromValue, UIColor::darkGrayColor());
  EXPECT_EQ(pulse->toValue, screen->manualResultButton->backgroundColor);
  EXPECT_EQ(pulse->duration, 0.25);
  // The pulse lasts 0.25 s, so 250 ms is just enough for it to be removed. A pulse found after the
  // second tap can then only come from that tap.
  advanceMs(250);
  EXPECT_FALSE(layerAnimationForKey(*screen->manualResultButton, "ColorPulse"));

  // Added behind the screen's back while Manual is already the selected tab. The new row can only
  // appear if a tap on the selected tab rebuilds ResultArr instead of returning early.
  sharedViewController()->TestResult.push_back("M_NFC#Fail");
  ASSERT_TRUE(tapButtonWithTitle("Manual"));
  EXPECT_TRUE(layerAnimationForKey(*screen->manualResultButton, "ColorPulse"));
  EXPECT_THAT(screen->ResultArr, ElementsAre("M_GPS#Pass", "M_NFC#Fail"));
  EXPECT_EQ(rowsOf(*screen).size(), 2u);
}

// Row heights show three classes: 38 for small phones, 45 for other phones and 52 for tablets.
// "iPhone SE 2nd Gen" has the same figures as "iPhone 12", so the small class must not match
// "iPhone SE" as a mere prefix. "iPad Mini" and "iPad Mini 5" differ only in the space above the
// submit button, 30 against 40.
TEST_F(ResultScreenTest, SizesFollowTheDeviceClassOfEachView) {
  struct Case {
    const char* model;
    double rowHeight, submitTop, tabFont, submitFont, underline, tableTop, tableSides;
    double cellFont, icon, nameLeading, resultTrailing;
    double emptyImage, emptySpacing, emptyText;
    bool greyPicture;
  };
  const Case cases[] = {
      // The row's small class has "iPhone SE"; the empty view's does not.
      {"iPhone SE", 38, 20, 13, 13.5, 2, 10, 0, 12.5, 24, 15, 15, 60, 20, 20, false},
      {"iPhone 5s", 38, 20, 13, 13.5, 2, 10, 0, 12.5, 24, 15, 15, 60, 20, 20, true},
      {"iPhone 4", 38, 20, 13, 13.5, 2, 10, 0, 12.5, 24, 15, 15, 60, 20, 20, true},
      {"iPhone SE 2nd Gen", 45, 20, 17, 16.5, 3, 10, 0, 15, 28, 15, 15, 60, 20, 20, false},
      {"iPhone 12", 45, 20, 17, 16.5, 3, 10, 0, 15, 28, 15, 15, 60, 20, 20, false},
      {"iPad Mini", 52, 30, 26, 18, 4, 20, 10, 18, 32, 40, 20, 80, 30, 26, false},
      {"iPad Mini 5", 52, 40, 26, 18, 4, 20, 10, 18, 32, 40, 20, 80, 30, 26, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    useModel(c.model);
    auto screen = presentResults({"A_Battery#Pass"});
    EXPECT_EQ(resultRowHeight(), c.rowHeight);
    EXPECT_EQ(screen->tableView->cellForRowAtIndexPath({0, 0})->frame.height(), c.rowHeight);
    EXPECT_EQ(screen->submitButtonTopConstraint->constant, c.submitTop);
    EXPECT_EQ(screen->manualResultButton->titleLabel()->font.pointSize(), c.tabFont);
    EXPECT_EQ(screen->submitButton->titleLabel()->font, UIFont::boldSystemFontOfSize(c.submitFont));
    // The top constant is the negative of the height, which pulls each underline up by its own
    // thickness: a height of 3 goes with a top of -3. Changing one without the other would shift
    // the line.
    for (const auto& [height, top] :
         {std::pair{screen->autoBottomviewHeight, screen->autoBottomviewTop},
          std::pair{screen->manualBottomviewHeight, screen->manualBottomviewTop},
          std::pair{screen->gradientBottomviewHeight, screen->gradientBottomviewTop}}) {
      EXPECT_EQ(height->constant, c.underline);
      EXPECT_EQ(top->constant, -c.underline);
    }
    EXPECT_EQ(screen->tableViewTopConstraint->constant, c.tableTop);
    EXPECT_EQ(screen->tableViewLeadingConstraint->constant, c.tableSides);
    EXPECT_EQ(screen->tableViewTrailingConstraint->constant, c.tableSides);
    for (const auto& button : {screen->automaticResultButton, screen->manualResultButton,
                               screen->gradingResultButton, screen->submitButton}) {
      EXPECT_TRUE(button->titleLabel()->adjustsFontSizeToFitWidth) << button->currentTitle();
    }

    auto cell = std::dynamic_pointer_cast<ResultTableViewCell>(
        screen->tableView->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->testNameLabel->font.pointSize(), c.cellFont);
    EXPECT_EQ(cell->testStatuslabel->font.pointSize(), c.cellFont);
    EXPECT_EQ(cell->testImageViewWidthConstraint->constant, c.icon);
    EXPECT_EQ(cell->testImageViewHeightConstraint->constant, c.icon);
    EXPECT_EQ(cell->testNameLeadingConstraint->constant, c.nameLeading);
    EXPECT_EQ(cell->testResultTrailingConstraint->constant, c.resultTrailing);

    // The presented table has a row and therefore no empty view, so one is loaded on its own to be
    // measured.
    auto empty = loadEmptyViewFromNib();
    ASSERT_TRUE(empty);
    // Laid out twice because layout can run repeatedly: the second pass must arrive at the same
    // numbers rather than scale what the first one set.
    for (int pass = 0; pass < 2; ++pass) {
      empty->layoutIfNeeded();
      EXPECT_EQ(empty->emptyImageWidthConstraint->constant, c.emptyImage);
      EXPECT_EQ(empty->emptyImageHeightConstraint->constant, c.emptyImage);
      EXPECT_EQ(empty->stackView->spacing, c.emptySpacing);
      EXPECT_EQ(empty->emptyTextView->font, UIFont::systemFontOfSize(c.emptyText));
      EXPECT_EQ(empty->emptyImageView->tintColor.has_value(), c.greyPicture);
      // The platform's grey: white 0.5, neither its light nor its dark grey.
      if (c.greyPicture) {
        EXPECT_EQ(empty->emptyImageView->tintColor, UIColor(0.5, 0.5, 0.5, 1));
      }
    }
    root_->dismissViewControllerAnimated(false);
    queue_.runUntilIdle();
  }
}

// A screen of a subclass: the tab buttons, the submit and the swipes reach the subclass's actions.
class ListeningResultVC final : public ResultVC {
 public:
  // Actions in the order they were called. A name is added before the base version runs, so an
  // action that sets off another one is listed ahead of it.
  std::vector<std::string> heard;
  void automaticResultButtonAction(UIButton& sender) override {
    heard.push_back("automatic");
    ResultVC::automaticResultButtonAction(sender);
  }
  void manualResultButtonAction(UIButton& sender) override {
    heard.push_back("manual");
    ResultVC::manualResultButtonAction(sender);
  }
  void gradingResultButtonAction(UIButton& sender) override {
    heard.push_back("grading");
    ResultVC::gradingResultButtonAction(sender);
  }
  // The base action is left out here, so no final page comes up and the screen stays in place.
  void submitButtonAction(UIButton&) override { heard.push_back("submit"); }
  void handleSwipe(UISwipeGestureRecognizer& sender) override {
    heard.push_back("swipe");
    ResultVC::handleSwipe(sender);
  }
};

TEST_F(ResultScreenTest, TheTabsSubmitAndSwipesReachASubclassesOwnActions) {
  sharedViewController()->TestResult = {"M_GPS#Pass"};
  auto screen = std::make_shared<ListeningResultVC>();
  screen->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  root_->presentViewController(screen, true);
  // The division turns the duration's count into the milliseconds that advanceMs takes.
  advanceMs(kUITransitionDuration.count() / 1000);
  ASSERT_TRUE(tapButtonWithTitle("Grading"));
  EXPECT_EQ(performSwipe(screen->view(), UISwipeGestureRecognizerDirectionRight), 1u);
  ASSERT_TRUE(tapButtonWithTitle("Automatic"));
  ASSERT_TRUE(tapButtonWithTitle("SUBMIT"));
  // Nobody tapped Manual: the right swipe from Grading fires that tab's button, and the call
  // arrives at the subclass's override. Hence "manual" directly after "swipe".
  EXPECT_THAT(screen->heard,
              ElementsAre("grading", "swipe", "manual", "automatic", "submit"));
  EXPECT_TRUE(screen->automaticButtonPressed);
  EXPECT_FALSE(screen->presentedViewController());  // the subclass's submit ends nothing
}

// Shared ground for what happens after SUBMIT. The exit status is empty while the run goes on, so
// a test can tell a run that has not ended from one that ended with 0.
class ResultSubmitTest : public GradingResultsTest {
 protected:
  // Submits and lets the final page's presentation finish.
  std::shared_ptr<ResultVC> submit() {
    auto screen = presentResults({"A_Battery#Pass", "M_GPS#Skip"});
    // EXPECT rather than ASSERT, since the ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_TRUE(tapButtonWithTitle("SUBMIT"));
    advanceMs(kUITransitionDuration.count() / 1000);
    return screen;
  }
  static std::optional<int> exitStatus() { return UIApplication::sharedApplication().exitStatus(); }
};

TEST_F(ResultSubmitTest, TheFinalPageShowsAndTheRowsAreNeverReadPastTheEmptiedList) {
  auto screen = submit();
  auto page = screen->presentedViewController();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->modalTransitionStyle, UIModalTransitionStyle::CrossDissolve);
  EXPECT_EQ(page->modalPresentationStyle, UIModalPresentationStyle::FullScreen);
  EXPECT_EQ(renderScreen(),
            "== UIViewController ==\nQuellMar Devezo Devizevivod\nCongratulations!!! \n"
            "Devizevivod has been completed.\n");
  auto title = findLabelWithText("QuellMar Devezo Devizevivod");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->frame, CGRectMake(0, 47, 390, 50));
  EXPECT_EQ(title->font, UIFont::boldSystemFontOfSize(22));
  // The rendering splits lines; the label itself holds the blank and both line breaks.
  auto message = findLabelContaining("Congratulations");
  ASSERT_TRUE(message);
  EXPECT_EQ(message->text(), "Congratulations!!! \n\nDevizevivod has been completed.");
  // Zero means no limit on the number of lines, which the line breaks in the text rely on.
  EXPECT_EQ(message->numberOfLines, 0);
  EXPECT_EQ(message->font, UIFont::systemFontOfSize(18));
  EXPECT_EQ(message->textAlignment, NSTextAlignment::Center);

  // The table still holds its row over an emptied list, and a row asked for now stays blank.
  EXPECT_THAT(screen->ResultArr, IsEmpty());
  EXPECT_EQ(screen->tableView->visibleCells().size(), 1u);
  // Row 0 is requested directly from the data source although the section reports no rows. The
  // index has to be checked against the list first; reading the entry regardless would run past
  // its end.
  auto cell = std::dynamic_pointer_cast<ResultTableViewCell>(
      screen->tableView_cellForRowAtIndexPath(*screen->tableView, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->testNameLabel->text(), "");
  EXPECT_EQ(cell->testStatuslabel->text(), "");
  EXPECT_EQ(screen->tableView_numberOfRowsInSection(*screen->tableView, 0), 0);
}

TEST_F(ResultSubmitTest, FourSecondsAfterTheFinalPageTheStationHearsAllTestDoneOnceAndTheRunEnds) {
  auto station = connectStation();
  ASSERT_TRUE(station);
  auto screen = submit();
  // Together with the single millisecond below, this pins the delay at exactly 4000 ms after the
  // final page is up.
  advanceMs(3999);
  EXPECT_FALSE(exitStatus());
  EXPECT_TRUE(screen->presentedViewController());
  advanceMs(1);
  // Both screens are gone at once; the end waits for the frame to be written.
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_FALSE(screen->presentingViewController());
  EXPECT_EQ(nextMessage(*station), "*%Hello#AllTestDone#pass#%*");
  // The write completes on a real socket, so the device is given up to 2000 ms of wall time while
  // the virtual clock stands still.
  queue_.runUntil([] { return UIApplication::sharedApplication().exitStatus().has_value(); },
                  milliseconds(2000));
  EXPECT_EQ(exitStatus(), 0);
  // The written frame ended the run, not the wait limit.
  EXPECT_EQ(elapsedMs(), 300 + 300 + 4000);

  sharedPTManager()->resetForTesting();
  // The link was closed just before, so nothing can still be on its way: no message here means
  // that the final one was sent once and not merely that a second is late.
  EXPECT_EQ(nextMessage(*station), std::nullopt);
  EXPECT_TRUE(station->deviceClosed());
}

TEST_F(ResultSubmitTest, WithoutAStationTheRunEndsAtOnceWhenTheFinalMessageIsDue) {
  auto screen = submit();
  advanceMs(3999);
  EXPECT_FALSE(exitStatus());
  // With no station there is no frame to wait for, so the run ends within the same millisecond in
  // which the message falls due.
  advanceMs(1);
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_FALSE(screen->presentedViewController());
}

// The final message behind a link that is already full: the station reads nothing, so the kernel
// holds the device's earlier frames and the final one waits in the host link.
class FinalMessageWaitTest : public ResultSubmitTest {
 protected:
  // Big enough to fill the socket buffers in a modest number of messages. Reading them back later
  // also checks for this exact size.
  static constexpr std::size_t kFillerSize = 256 * 1024;
  // Results shown (300 ms), the final page up (300 ms), then its 4000 ms.
  static constexpr std::int64_t kHandOverMs = 300 + 300 + 4000;

  // Hands the host link large messages until one stays unwritten with the kernel refusing more.
  // Returns how many were handed over.
  int fillLink() {
    // Messages whose completion callback has not run yet. The counter is shared with the callbacks
    // because those of the stuck messages run after this function has returned, when a plain local
    // would be gone.
    auto unwritten = std::make_shared<int>(0);
    // The limit keeps the loop finite: 400 messages of 256 KiB are 100 MiB, after which the test
    // fails instead of filling memory.
    for (int sent = 1; sent <= 400; ++sent) {
      ++*unwritten;
      sharedPTManager()->sendObject(std::string(kFillerSize, 'x'), hostMessageFrameType,
                                    [unwritten](bool) { --*unwritten; });
      // Let the kernel take what it will; the virtual clock stays put.
      queue_.runUntil([] { return false; }, milliseconds(2));
      // Both halves are needed. A message may be unwritten just because its turn has not come, and
      // a full kernel buffer alone does not show that something is waiting in the host link behind
      // it.
      if (*unwritten > 0 && kernelRefusesWrites(deviceSocket_, 20)) return sent;
    }
    ADD_FAILURE() << "the link never filled up";
    return 0;
  }

  // A full link to a station that reads nothing, and the final message handed over behind it.
  std::unique_ptr<Station> handOverBehindAFullLink(int& fillers) {
    auto station = connectStation();
    if (!station) return nullptr;
    // Has to come after connecting and before filling, because fillLink polls this descriptor to
    // learn when the kernel stops taking data.
    deviceSocket_ = deviceSocketFor(station->localPort());
    EXPECT_GE(deviceSocket_, 0);
    fillers = fillLink();
    auto screen = submit();
    // Filling the link costs wall time only. Presenting and submitting have used 600 ms of virtual
    // time, which leaves 4000; taking the difference puts the hand-over at 4600 exactly.
    advanceMs(kHandOverMs - elapsedMs());
    // The final message was handed over: both screens went with it.
    EXPECT_FALSE(screen->presentingViewController());
    EXPECT_TRUE(linkIsStuck());
    return station;
  }

  // Unacknowledged bytes show that the full buffer really holds data the station has not taken.
  // With deviceSocket_ still at -1 the count is 0, so an unset descriptor never passes for a stuck
  // link.
  bool linkIsStuck() const {
    return kernelRefusesWrites(deviceSocket_, 20) && unacknowledgedBytes(deviceSocket_) > 0;
  }
  bool ended() const { return exitStatus().has_value(); }
  // Runs the device on wall time with the virtual clock standing still, until the run ends.
  bool endsWithoutTimePassing() {
    // Returns false if the run is still going after 2000 ms of wall time.
    return queue_.runUntil([this] { return ended(); }, milliseconds(2000));
  }

  // Stays -1 until a test has connected a station and looked its socket up.
  int deviceSocket_ = -1;
};

TEST_F(FinalMessageWaitTest, AStationThatStopsReadingHoldsTheEndUntilTheTwoSecondBound) {
  int fillers = 0;
  auto station = handOverBehindAFullLink(fillers);
  ASSERT_TRUE(station);
  ASSERT_GT(fillers, 0);
  EXPECT_FALSE(ended());
  // One millisecond short of the bound the run goes on and the link is still full. The next
  // millisecond ends it with status 0 even though the final frame was never written, at 4600 +
  // 2000 = 6600 ms.
  advanceMs(1999);
  EXPECT_FALSE(ended());
  EXPECT_TRUE(linkIsStuck());
  advanceMs(1);
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_EQ(elapsedMs(), kHandOverMs + 2000);
}

TEST_F(FinalMessageWaitTest, TheRunEndsOnceTheFinalFrameIsWrittenAndTheStationHasIt) {
  int fillers = 0;
  auto station = handOverBehindAFullLink(fillers);
  ASSERT_TRUE(station);
  // Halfway to the bound. Everything after this uses wall time, so the clock must still read 5600
  // at the end, which proves that the written frame ended the run and not the bound.
  advanceMs(1000);
  EXPECT_FALSE(ended());
  // The station reads again: the held frames go out, then the final one, and the run ends without
  // waiting for the bound.
  for (int i = 0; i < fillers; ++i) {
    // Fillers held by the kernel and those still queued in the host link both lie ahead of the
    // final message, so each one handed over has to be read before it can arrive.
    const auto filler = nextMessage(*station);
    ASSERT_TRUE(filler) << i;
    EXPECT_EQ(filler->size(), kFillerSize);
  }
  EXPECT_EQ(nextMessage(*station), "*%Hello#AllTestDone#pass#%*");
  EXPECT_TRUE(endsWithoutTimePassing());
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_EQ(elapsedMs(), kHandOverMs + 1000);
}

// When the station goes, counted from the hand-over of the final message; none: before the submit.
class StationGoneTest : public FinalMessageWaitTest,
                        public ::testing::WithParamInterface<std::optional<std::int64_t>> {};

// Without a parameter value the station disappears before SUBMIT, and the run must end at the
// hand-over itself. With a value it disappears that many milliseconds after the hand-over, while
// the final frame is still waiting, and the run must end at that moment.
TEST_P(StationGoneTest, AStationThatHasGoneEndsTheRunAtOnce) {
  const std::optional<std::int64_t> goneAfterMs = GetParam();
  if (!goneAfterMs) {
    auto station = connectStation();
    ASSERT_TRUE(station);
    deviceSocket_ = deviceSocketFor(station->localPort());
    ASSERT_GT(fillLink(), 0);
    station->vanish();
    // Waits until the device has noticed the loss. Submitting earlier could hand the final message
    // to a link that still counts as connected, which is the other case.
    ASSERT_TRUE(queue_.runUntil([] { return !sharedPTManager()->isConnected(); },
                                milliseconds(2000)));
    submit();
    advanceMs(kHandOverMs - 1 - elapsedMs());
    EXPECT_FALSE(ended());
    advanceMs(1);
    EXPECT_EQ(exitStatus(), 0);
    EXPECT_EQ(elapsedMs(), kHandOverMs);
    return;
  }
  int fillers = 0;
  auto station = handOverBehindAFullLink(fillers);
  ASSERT_TRUE(station);
  advanceMs(*goneAfterMs);
  EXPECT_FALSE(ended());
  station->vanish();
  // No virtual time passes here, so the lost connection alone has to end the run: at 5100 ms for a
  // value of 500 and at 6599 for 1999.
  EXPECT_TRUE(endsWithoutTimePassing());
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_EQ(elapsedMs(), kHandOverMs + *goneAfterMs);
}

// 1999 is the last millisecond before the bound of 2000, the closest the two ways of ending can
// come while still being told apart.
INSTANTIATE_TEST_SUITE_P(BeforeTheSubmitOrWhileTheFinalFrameWaits, StationGoneTest,
                         ::testing::Values(std::nullopt, 500, 1999),
                         [](const ::testing::TestParamInfo<std::optional<std::int64_t>>& p) {
                           // Test names may hold only letters, digits and underscores, so the
                           // empty value needs words of its own; the others become "After500Ms"
                           // and "After1999Ms".
                           return p.param ? "After" + std::to_string(*p.param) + "Ms"
                                          : std::string("BeforeTheSubmit");
                         });

}  // namespace
}  // namespace dvz::apptest
