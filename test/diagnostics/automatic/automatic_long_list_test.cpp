// A long automatic list: its rows cost memory in proportion to the list, not to its square.
#include "automatic_fixture.h"
#include "core/screen_constants.h"
#include "platform/ui/screen_changes.h"
#include "support/process_memory.h"

namespace dvz::apptest {
namespace {

class AutomaticLongList : public AutomaticPhaseTest {};

TEST_F(AutomaticLongList, TheRowsCostMemoryInProportionToTheList) {
  if (kResidentSizeIsShadowed) GTEST_SKIP() << "the sanitizer's shadow outweighs the rows";
  // Names that no test carries: every entry still gets its row and its image, and nothing runs.
  constexpr std::size_t kTokens = 2'000;
  std::string list;
  for (std::size_t i = 0; i < kTokens; ++i) list += "A_Check " + std::to_string(i) + "#";
  list += "M_Camera Rear#";

  const std::size_t before = residentBytes();
  resetPeakResident();
  ASSERT_TRUE(startList(list));
  ASSERT_EQ(screen->testView.size(), kTokens);
  queue_.runUntilIdle();
  const std::size_t grown = peakResidentBytes() - before;

  // A row with its views takes a few kilobytes; a copy of the whole list for each row's image
  // step took 2,000 times 2,000 names, about 130 MB.
  EXPECT_LT(grown, std::size_t{48} << 20) << grown / 1024 << " KiB for " << kTokens << " rows";
  for (std::size_t i : {std::size_t{0}, kTokens / 2, kTokens - 1}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(screen->rowName(long(i)), "Check " + std::to_string(i));
    ASSERT_TRUE(screen->testView[i].image);
    EXPECT_EQ(screen->testView[i].image->name(), "Logo");
  }
}

// The rows on the screen have cells and show; the others are kept as content only, so that what
// a test writes in a row below the screen changes nothing on it.
TEST_F(AutomaticLongList, OnlyTheRowsOnTheScreenHaveCellsAndShow) {
  constexpr std::size_t kTokens = 60;
  std::string list;
  for (std::size_t i = 0; i < kTokens; ++i) list += "A_USB#";
  list += "M_Camera Rear#";
  ASSERT_TRUE(startList(list));
  queue_.runUntilIdle();
  screen->view()->layoutIfNeeded();

  const auto cells = screen->automaticTableView->visibleCells();
  ASSERT_FALSE(cells.empty());
  ASSERT_LT(cells.size(), kTokens);
  const std::size_t onScreen = cells.size();
  // The last cell's row still begins on the screen; the next would not.
  const double screenHeight = screen->view()->frame.height();
  EXPECT_LT(cells.back()->frameInWindow().minY(), screenHeight);
  EXPECT_GE(cells.back()->frameInWindow().maxY(), screenHeight);
  EXPECT_EQ(screen->automaticTableView->numberOfRowsInSection(0), std::int64_t(kTokens));

  // Each row on the screen shows its verdict as it comes.
  const long lastShown = long(onScreen) - 1;
  while (resultText(lastShown) != "Pass" && queue_.advanceToNext()) {
  }
  ASSERT_EQ(resultText(lastShown), "Pass");
  auto cell = std::dynamic_pointer_cast<AutomaticTestsCell>(cells.back());
  ASSERT_TRUE(cell && cell->row);
  EXPECT_EQ(cell->row->autoTestsViewResultLabel->text(), "Pass");
  EXPECT_EQ(cell->row->autoTestsViewResultLabel->textColor, passGreen());

  // The rows below run and record their verdicts without a change on the screen.
  const std::uint64_t changes = screenChangeCount();
  const std::size_t recorded = records().size();
  while (resultText(long(kTokens) - 1) != "Pass" && queue_.advanceToNext()) {
  }
  EXPECT_EQ(resultText(long(kTokens) - 1), "Pass");
  EXPECT_EQ(records().size(), recorded + (kTokens - onScreen));
  EXPECT_EQ(screenChangeCount(), changes);
  EXPECT_EQ(screen->automaticTableView->visibleCells(), cells);
}

}  // namespace
}  // namespace dvz::apptest
