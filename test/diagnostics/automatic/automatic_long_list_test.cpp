// A long automatic list: its rows cost memory in proportion to the list, not to its square.
#include "automatic_fixture.h"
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
    EXPECT_EQ(screen->testView[i].name, "Check " + std::to_string(i));
    ASSERT_TRUE(screen->testView[i].image);
    EXPECT_EQ(screen->testView[i].image->name(), "Logo");
  }
}

}  // namespace
}  // namespace dvz::apptest
