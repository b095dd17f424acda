#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grading_results_fixture.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;

using RunnerGradingFormTest = GradingResultsTest;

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
  EXPECT_EQ(runner->pickerView_viewForRow_forComponent_reusingView(*picker, 2, 0, reused), reused);
  EXPECT_EQ(reused->text(), "B");
  EXPECT_EQ(runner->pickerView_titleForRow_forComponent(*picker, 4, 0), "");
  EXPECT_EQ(runner->pickerView_titleForRow_forComponent(*picker, -1, 0), "");
}

TEST_F(RunnerGradingFormTest, TheRunnersSubmitGradesItsOwnControlsIntoItsOwnRecords) {
  auto station = connectStation();
  ASSERT_TRUE(station);
  auto runner = std::make_shared<ViewController>();
  runner->EarphoneSwitch->setOn(true, false);
  runner->OverallPickerView = std::make_shared<UIPickerView>();
  runner->OverallPickerView->dataSource = runner;
  runner->OverallPickerView->selectRow(0, 0, false);
  auto next = UIButton::buttonWithType(UIButtonType::System);

  runner->buttonActionSubmitWithSender(*next);
  EXPECT_FALSE(next->enabled);
  EXPECT_THAT(runner->TestResult, ElementsAre("G_Charger#No", "G_Earphone#Yes",
                                              "G_Original Packing#No", "G_Overall Grading#A+"));
  EXPECT_THAT(sharedViewController()->TestResult, ElementsAre());
  EXPECT_EQ(nextMessage(*station), "*%Hello#Overall Grading#A+#%*");
  advanceMs(600);
  EXPECT_EQ(nextMessage(*station), "*%Hello#Charger#No#%*");
  EXPECT_EQ(nextMessage(*station), "*%Hello#Earphone#Yes#%*");
  EXPECT_EQ(nextMessage(*station), "*%Hello#Original Packing#No#%*");
  EXPECT_FALSE(runner->chargerSwitch->enabled);
}

}  // namespace
}  // namespace dvz::apptest
