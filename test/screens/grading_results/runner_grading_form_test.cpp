/*
 * Exercises the grading form that ViewController drives: it feeds the picker wheels as their data
 * source and delegate, and its submit action turns switches and wheels into "G_" records and
 * messages for a connected station. The tests build controllers of their own, so the records
 * belong to that instance's TestResult and not to the shared controller's. A submit test connects
 * the station first, then sets the controls, submits, and moves time on before it reads the
 * messages of the switches. A wheel's row is an index into the grade list, which is why rows
 * outside that list get a test of their own.
 */
#include <gmock/gmock.h>
#include "core/view_controller.h"
#include <gtest/gtest.h>

#include "grading_results_fixture.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;

using RunnerGradingFormTest = GradingResultsTest;

// The counts and the height are asked through the picker, which proves the runner is wired in as
// data source and delegate. Titles and views are asked of the runner directly, so that rows the
// wheel itself would not offer can be tried too.
TEST_F(RunnerGradingFormTest, TheRunnersPickersShowTheFourGradesAndNeverReadPastThem) {
  auto runner = std::make_shared<ViewController>();
  auto picker = std::make_shared<UIPickerView>();
  picker->dataSource = runner;
  picker->delegate = runner;
  EXPECT_EQ(picker->numberOfComponents(), 1);
  EXPECT_EQ(picker->numberOfRowsInComponent(0), 4);
  EXPECT_EQ(picker->rowHeightForComponent(0), 20);
  const char* const grades[] = {"A+", "A", "B", "C"};
  for (std::int64_t row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(runner->pickerView_titleForRow_forComponent(*picker, row, 0), grades[row]);
    // The row's view is cast because its text, font and colour are read as a label's. A view of
    // another type gives null, and the assertion below then ends the test before the pointer is
    // used.
    auto label = std::dynamic_pointer_cast<UILabel>(
        runner->pickerView_viewForRow_forComponent_reusingView(*picker, row, 0, nullptr));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), grades[row]);
    EXPECT_EQ(label->font, UIFont::boldSystemFontOfSize(15));
    EXPECT_EQ(label->textAlignment, NSTextAlignment::Center);
    EXPECT_EQ(label->textColor, UIColor(0.09, 0.36, 0.63, 1));
  }
  // A reused label is filled again; any other view is replaced.
  auto reused = std::make_shared<UILabel>();
  // Getting the same pointer back shows that the label was reused and not copied. Row 2 is the
  // third grade, so the empty label now reads "B".
  EXPECT_EQ(runner->pickerView_viewForRow_forComponent_reusingView(*picker, 2, 0, reused), reused);
  EXPECT_EQ(reused->text(), "B");
  // Row 4 is one past the last index, 3, and -1 is what a wheel without a selection reports. Both
  // give an empty title instead of an index into the list.
  EXPECT_EQ(runner->pickerView_titleForRow_forComponent(*picker, 4, 0), "");
  EXPECT_EQ(runner->pickerView_titleForRow_forComponent(*picker, -1, 0), "");
}

// One switch is on and the overall wheel stands on its first row, so the expected values differ
// from one another: Yes for the earphone, No for the two other switches, A+ overall. No back cover
// wheel is set here, and no record for one appears.
TEST_F(RunnerGradingFormTest, TheRunnersSubmitGradesItsOwnControlsIntoItsOwnRecords) {
  auto station = connectStation();
  ASSERT_TRUE(station);
  auto runner = std::make_shared<ViewController>();
  runner->EarphoneSwitch->setOn(true, false);
  runner->OverallPickerView = std::make_shared<UIPickerView>();
  // The data source is attached before the selection, so that the wheel has the runner's four rows
  // when row 0 is chosen.
  runner->OverallPickerView->dataSource = runner;
  runner->OverallPickerView->selectRow(0, 0, false);
  auto next = UIButton::buttonWithType(UIButtonType::System);

  runner->buttonActionSubmitWithSender(*next);
  EXPECT_FALSE(next->enabled);
  // ElementsAre also checks the order: the overall grade is the last record, although its message
  // is the first to reach the station.
  EXPECT_THAT(runner->TestResult, ElementsAre("G_Charger#No", "G_Earphone#Yes",
                                              "G_Original Packing#No", "G_Overall Grading#A+"));
  // The shared controller must stay empty; a submit that wrote there would still grade, but into
  // the wrong form's records.
  EXPECT_THAT(sharedViewController()->TestResult, ElementsAre());
  EXPECT_EQ(nextMessage(*station), "*%Hello#Overall Grading#A+#%*");
  // The overall grade is read before this wait and the switches after it, in the order of their
  // records.
  advanceMs(600);
  EXPECT_EQ(nextMessage(*station), "*%Hello#Charger#No#%*");
  EXPECT_EQ(nextMessage(*station), "*%Hello#Earphone#Yes#%*");
  EXPECT_EQ(nextMessage(*station), "*%Hello#Original Packing#No#%*");
  EXPECT_FALSE(runner->chargerSwitch->enabled);
}

// A wheel with more rows than there are grades.
class SixRows final : public UIPickerViewDataSource {
 public:
  std::int64_t numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
  // Six rows against four grades let rows 4 and 5 be selected, both beyond the last valid index.
  std::int64_t pickerView_numberOfRowsInComponent(UIPickerView&, std::int64_t) override {
    return 6;
  }
};

// Covers both ways a selection can miss the list: -1 when the list is empty, and a row past the
// end. In the second case 4 is the first index outside the grades and 5 the last row of the wheel.
TEST_F(RunnerGradingFormTest, APickerRowOutsideTheGradesGradesNothingAndIsNeverRead) {
  struct Case {
    const char* what;
    bool gradesEmptied;     // the runner's grade list is empty: its pickers have no row selected
    std::int64_t backRow;   // on the six-row wheel otherwise
    std::int64_t overallRow;
  };
  const Case cases[] = {
      {"nothing selected", true, 0, 0},
      {"rows past the last grade", false, 5, 4},
  };
  // One station serves both cases, so a case has to read its messages to the end or they would
  // turn up in the next one.
  auto station = connectStation();
  ASSERT_TRUE(station);
  const auto sixRows = std::make_shared<SixRows>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto runner = std::make_shared<ViewController>();
    runner->BackCoverPickerView = std::make_shared<UIPickerView>();
    runner->OverallPickerView = std::make_shared<UIPickerView>();
    if (c.gradesEmptied) {
      // The list is emptied before the wheels get their data source, which leaves them with no
      // rows and therefore no selection.
      runner->pickerData.clear();
      runner->BackCoverPickerView->dataSource = runner;
      runner->OverallPickerView->dataSource = runner;
      ASSERT_EQ(runner->OverallPickerView->selectedRowInComponent(0), -1);
    } else {
      runner->BackCoverPickerView->dataSource = sixRows;
      runner->OverallPickerView->dataSource = sixRows;
      runner->BackCoverPickerView->selectRow(c.backRow, 0, false);
      runner->OverallPickerView->selectRow(c.overallRow, 0, false);
      // Confirms that the wheel accepted the row. Had it kept to a smaller one, the case would no
      // longer test a row outside the grades.
      ASSERT_EQ(runner->BackCoverPickerView->selectedRowInComponent(0), c.backRow);
    }
    auto next = UIButton::buttonWithType(UIButtonType::System);

    runner->buttonActionSubmitWithSender(*next);
    EXPECT_FALSE(next->enabled);
    // The switches are graded as ever; the two pickers add neither a record nor a message.
    EXPECT_THAT(runner->TestResult,
                ElementsAre("G_Charger#No", "G_Earphone#No", "G_Original Packing#No"));
    // Submitting locks the wheel even when it contributed no grade.
    EXPECT_FALSE(runner->OverallPickerView->userInteractionEnabled);
    advanceMs(2000);
    EXPECT_EQ(nextMessage(*station), "*%Hello#Charger#No#%*");
    EXPECT_EQ(nextMessage(*station), "*%Hello#Earphone#No#%*");
    EXPECT_EQ(nextMessage(*station), "*%Hello#Original Packing#No#%*");
    // Finding no further message shows that neither wheel sent one and that the next case starts
    // with nothing left over.
    EXPECT_EQ(nextMessage(*station, 20), std::nullopt);
  }
}

}  // namespace
}  // namespace dvz::apptest
