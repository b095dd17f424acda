// The automatic phase as a whole: the screen's rows, the time grid of the built-in list, the
// hand-back to the runner, and the lists that end in unknown names.
#include "app/default_test_list.h"
#include "core/view_controller.h"
#include "automatic_fixture.h"
#include "core/screen_constants.h"
#include "platform/device/simulated_device.h"
#include "platform/motion/motion_hardware.h"
#include "platform/motion/motion_manager.h"
#include "platform/ui/driver.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

class AutomaticPhase : public AutomaticPhaseTest {};

// The built-in list's twelve tests: "Running" and the verdict of each, with its record, at the
// grid's times, and the dismissal 2000 ms after the last verdict.
TEST_F(AutomaticPhase, TheBuiltInListRunsOnItsGridAndHandsItsRecordsToTheRunner) {
  ASSERT_TRUE(startList(defaultTestList(), /*withStation=*/true));
  ASSERT_EQ(screen->testView.size(), 12u);

  struct Row {
    const char* name;
    std::int64_t running, verdict;
  };
  // Slots are 1700 ms apart, counted from zero. The first eight rows show Running 900 ms into
  // their slot and the verdict 900 ms later: Battery, slot 2, runs at 3400 + 900 = 4300 and passes
  // at 5200. The last four start 1000 ms into their slot and take 1500 ms, or 1700 ms for
  // Processor: USB, slot 11, runs at 18700 + 1000 = 19700 and passes at 21200.
  const Row rows[] = {
      {"Accelerometer Sensor", 900, 1800}, {"Barometer Sensor", 2600, 3500},
      {"Battery", 4300, 5200},             {"Gravity Sensor", 6000, 6900},
      {"Gyroscope Sensor", 7700, 8600},    {"Internal Memory", 9400, 10300},
      {"Magnetometer Sensor", 11100, 12000}, {"Orientation Sensor", 12800, 13700},
      {"Processor", 14600, 16300},         {"RAM", 16300, 17800},
      {"SIM Card", 18000, 19500},          {"USB", 19700, 21200},
  };
  std::vector<PhaseEvent> expected;
  for (const Row& row : rows) {
    expected.push_back({row.running, std::string(row.name) + ": Running"});
    expected.push_back({row.verdict, std::string(row.name) + ": Pass"});
    expected.push_back({row.verdict, "record A_" + std::string(row.name) + "#Pass"});
  }
  expected.push_back({23200, "dismissed, manual tests follow"});
  // Needed because rows can share a moment: at 16300 Processor passes while RAM starts.
  // runTimeline orders equal times by text, which puts "RAM: Running" between Processor's verdict
  // and its record, whereas the loop above adds it after both.
  std::sort(expected.begin(), expected.end());
  // The limit lies 800 ms past the dismissal, so a stray change shortly after it would show up as
  // an extra event.
  EXPECT_THAT(runTimeline(24'000), ElementsAreArray(expected));

  std::vector<std::string> messages, records;
  for (const Row& row : rows) {
    // The station's message has the bare name and a lower-case verdict, while the record keeps the
    // A_ prefix and a capital letter.
    messages.push_back(std::string("*%Hello#") + row.name + "#pass#%*");
    records.push_back(std::string("A_") + row.name + "#Pass");
  }
  EXPECT_THAT(received(*station), ElementsAreArray(messages));

  // The runner shows itself again, takes the records over, first in its list, and offers the
  // manual tests.
  advanceMs(kUITransitionDuration.count() / 1000);
  EXPECT_EQ(runner->presentedViewController(), nullptr);
  EXPECT_FALSE(sharedAutomaticTestViewController()->bPerformManualTest);
  // std::equal reads as many entries from the runner as records holds, so the runner's list must
  // be at least that long.
  ASSERT_GE(runner->TestResult.size(), records.size());
  EXPECT_TRUE(std::equal(records.begin(), records.end(), runner->TestResult.begin()));
  EXPECT_FALSE(runner->Manualbutton->hidden);
  EXPECT_EQ(runner->Infolabel->attributedText(), *runner->automaticTestsCompletedText());
}

TEST_F(AutomaticPhase, EveryEntryGetsARowWithItsNameAndImageInListOrder) {
  ASSERT_TRUE(startList("A_USB#A_Memory Check#A_Battery#A_USB#M_Camera Rear#"));
  ASSERT_EQ(screen->testView.size(), 4u);
  EXPECT_EQ(screen->automaticTableView->numberOfRowsInSection(0), 4);
  // The images come in a task of their own, right after the screen has loaded.
  queue_.runUntilIdle();
  screen->view()->layoutIfNeeded();
  const char* const names[] = {"USB", "Memory Check", "Battery", "USB"};
  const char* const images[] = {"usb96", "Logo", "battery96", "usb96"};
  const auto cells = screen->automaticTableView->visibleCells();
  ASSERT_EQ(cells.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(screen->rowName(long(i)), names[i]);
    ASSERT_TRUE(screen->testView[i].image);
    EXPECT_EQ(screen->testView[i].image->name(), images[i]);
    // What the row's cell shows.
    auto cell = std::dynamic_pointer_cast<AutomaticTestsCell>(cells[i]);
    ASSERT_TRUE(cell && cell->row);
    EXPECT_EQ(cell->row->autoTestsViewNameLabel->text(), names[i]);
    ASSERT_TRUE(cell->row->autoTestsViewImage->image);
    EXPECT_EQ(cell->row->autoTestsViewImage->image->name(), images[i]);
  }
  EXPECT_EQ(screen->AutoTitleLabel->font, UIFont::boldSystemFontOfSize(titleFontSize()));
}

// Small lists: when each row runs, and when and how the screen hands back.
struct SmallList {
  const char* label;
  const char* list;
  std::vector<PhaseEvent> events;
};

class SmallLists : public AutomaticPhaseTest, public ::testing::WithParamInterface<SmallList> {};

TEST_P(SmallLists, RowsRunAtTheirSlotsAndTheScreenClosesAfterTheLastTest) {
  const SmallList& c = GetParam();
  ASSERT_TRUE(startList(c.list));
  std::vector<PhaseEvent> expected = c.events;
  std::sort(expected.begin(), expected.end());
  // The latest dismissal in the table is at 6200, so the limit leaves time for an unexpected later
  // event to show.
  EXPECT_THAT(runTimeline(8'000), ElementsAreArray(expected));
}

void PrintTo(const SmallList& c, std::ostream* os) { *os << c.label; }

// The times follow from the 1700 ms slots. USB behind one unknown name starts at 1700 + 1000 =
// 2700, passes at 4200 and closes at 6200, while an unknown name after it adds no time. Battery
// closes at its verdict, without the 2000 ms that USB and Gravity Sensor wait. With Gravity Sensor
// twice, a close armed by the first verdict would come at 1800 + 2000 = 3800; the expected 5500 is
// 3500 + 2000, from the second.
const SmallList kSmallLists[] = {
    {"USB alone",
     "A_USB#",
     {{1000, "USB: Running"}, {2500, "USB: Pass"}, {2500, "record A_USB#Pass"},
      {4500, "dismissed, no manual test"}}},
    {"USB before a manual test",
     "A_USB#M_Camera Rear#",
     {{1000, "USB: Running"}, {2500, "USB: Pass"}, {2500, "record A_USB#Pass"},
      {4500, "dismissed, manual tests follow"}}},
    {"Battery alone closes at its verdict",
     "A_Battery",
     {{900, "Battery: Running"}, {1800, "Battery: Pass"}, {1800, "record A_Battery#Pass"},
      {1800, "dismissed, no manual test"}}},
    {"an unknown name keeps its slot",
     "A_Face Check#A_USB#M_Camera Rear#",
     {{2700, "USB: Running"}, {4200, "USB: Pass"}, {4200, "record A_USB#Pass"},
      {6200, "dismissed, manual tests follow"}}},
    {"an unknown name last",
     "A_USB#A_Face Check#",
     {{1000, "USB: Running"}, {2500, "USB: Pass"}, {2500, "record A_USB#Pass"},
      {4500, "dismissed, no manual test"}}},
    {"only unknown names",
     "A_Face Check#A_Not#M_Camera Rear#",
     {{0, "dismissed, manual tests follow"}}},
    {"the same name twice: only the second closes",
     "A_Gravity Sensor#A_Gravity Sensor#",
     {{900, "Gravity Sensor: Running"},
      {1800, "Gravity Sensor: Pass"},
      {1800, "record A_Gravity Sensor#Pass"},
      {2600, "Gravity Sensor: Running"},
      {3500, "Gravity Sensor: Pass"},
      {3500, "record A_Gravity Sensor#Pass"},
      {5500, "dismissed, no manual test"}}},
};

// The labels hold spaces, which gtest does not accept in test names. The names must also be
// unique, so two labels may not become equal in caseName.
INSTANTIATE_TEST_SUITE_P(Lists, SmallLists, ::testing::ValuesIn(kSmallLists),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

TEST_F(AutomaticPhase, WithoutManualTestsTheRunGoesToGrading) {
  ASSERT_TRUE(startList("A_USB#G_Charger#"));
  ASSERT_EQ(runUntilClosed(), 4500);
  advanceMs(kUITransitionDuration.count() / 1000);
  // The list has no M_ entry, so the run skips the manual tests; the flag is down again once the
  // runner has acted on it.
  EXPECT_FALSE(sharedAutomaticTestViewController()->bSkipManualTest);
  ASSERT_TRUE(runner->presentedViewController());
  EXPECT_EQ(runner->presentedViewController()->className(), "GradingVC");
  EXPECT_THAT(runner->TestResult, ElementsAre("A_USB#Pass"));
}

// Steps armed before the dismissal still run, against the closed screen: here the accelerometer's
// stop, 300 ms after Battery, the last row, has closed the screen.
TEST_F(AutomaticPhase, StepsDueAfterTheDismissalRunAgainstTheClosedScreen) {
  ASSERT_TRUE(startList("A_Accelerometer Sensor#A_Battery#M_Camera Rear#"));
  std::weak_ptr<AutomaticTestViewController> closed = screen;
  // Battery sits in slot 1: it starts at 1700 + 900 = 2600 and its verdict at 3500 closes the
  // screen at once.
  ASSERT_EQ(runUntilClosed(), 3500);
  // The fixture's own reference has to go, or the weak pointer could never expire. It goes only
  // after runUntilClosed, which reads screen; runToSchedulerMs below needs nothing but loadedAt.
  screen.reset();
  EXPECT_FALSE(closed.expired());  // the stop step still holds it

  runToSchedulerMs(3800);
  EXPECT_THAT(simulatedHardware<MotionHardware>().calls,
              ElementsAre("start accelerometer", "start accelerometer", "stop accelerometer"));
  EXPECT_FALSE(sharedAutomaticTestViewController()->bPerformManualTest);  // the runner took it
  EXPECT_FALSE(sharedAutomaticTestViewController()->bSkipManualTest);
  EXPECT_THAT(runner->TestResult,
              ElementsAre("A_Accelerometer Sensor#Pass", "A_Battery#Pass"));
  EXPECT_FALSE(runner->Manualbutton->hidden);
  // Once the last step that holds it has run, the screen is gone.
  queue_.runUntilIdle();
  EXPECT_TRUE(closed.expired());
}

// Layout by device class: the screen's spacing and top distance, and each row's parts.
struct LayoutCase {
  const char* machine;
  // What modelName() must return for the machine; checked before the launch, so a wrong mapping is
  // not mistaken for a layout error.
  const char* model;
  double spacing, top;  // the scene's own: 12 and 30
  double image, height;
  // Chooses the row's font size (18 or 15), the name's leading distance (40 or 20) and the
  // result's trailing distance (20 or 10).
  bool iPadRow;
};

class LayoutByDevice : public AutomaticPhaseTest,
                       public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutByDevice, TheScreenAndItsRowsSizeTheirPartsByDeviceClass) {
  const LayoutCase& c = GetParam();
  useModel(c.machine);
  ASSERT_EQ(modelName(), c.model);
  ASSERT_TRUE(startList("A_USB#A_RAM#"));
  EXPECT_EQ(screen->rowSpacing, c.spacing);
  EXPECT_EQ(screen->automaticTableViewTopConstraint->constant, c.top);
  screen->view()->layoutIfNeeded();
  const auto cells = screen->automaticTableView->visibleCells();
  ASSERT_EQ(cells.size(), 2u);
  // The second row starts one row and one spacing below the first.
  EXPECT_EQ(cells[1]->frame.minY() - cells[0]->frame.minY(), c.height + c.spacing);
  for (const auto& cell : cells) {
    const auto row = std::dynamic_pointer_cast<AutomaticTestsCell>(cell)->row;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->frame.height(), c.height);
    ASSERT_TRUE(row->rowHeightConstraint()) << "the row's constraints were never updated";
    EXPECT_TRUE(row->rowHeightConstraint()->isActive());
    EXPECT_EQ(row->rowHeightConstraint()->constant, c.height);
    EXPECT_EQ(row->testImageWidthConstraint->constant, c.image);
    EXPECT_EQ(row->testImageHeightConstraint->constant, c.image);
    const UIFont font = c.iPadRow ? UIFont::systemFontOfSize(18) : UIFont::systemFontOfSize(15);
    EXPECT_EQ(row->autoTestsViewNameLabel->font, font);
    EXPECT_EQ(row->autoTestsViewResultLabel->font, font);
    EXPECT_EQ(row->testNameLeadingConstraint->constant, c.iPadRow ? 40 : 20);
    EXPECT_EQ(row->testResultTrailingConstraint->constant, c.iPadRow ? 20 : 10);
  }
}

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.model; }

// Three classes: small phones with tighter spacing and smaller rows, the iPad with larger parts
// and a shorter top distance, and the other phones, which keep the scene's 12 and 30. "iPhone SE
// 2nd Gen" belongs to the last class, so matching the small phones by the prefix "iPhone SE" would
// break its case.
const LayoutCase kLayouts[] = {
    {"iPhone8,4", "iPhone SE", 8, 30, 24, 26, false},
    {"iPhone6,1", "iPhone 5s", 8, 30, 24, 26, false},
    {"iPad13,1", "iPad Air 4", 15, 20, 32, 40, true},
    {"iPhone12,8", "iPhone SE 2nd Gen", 12, 30, 28, 40, false},
    {"iPhone13,2", "iPhone 12", 12, 30, 28, 40, false},
    {"iPhone14,5", "iPhone 13", 12, 30, 28, 40, false},
};

INSTANTIATE_TEST_SUITE_P(Models, LayoutByDevice, ::testing::ValuesIn(kLayouts),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.machine); });

}  // namespace
}  // namespace dvz::apptest
