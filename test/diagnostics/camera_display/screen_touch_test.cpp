// Screen Touch on the virtual clock: the grid by device class, tiles cleared under the fingers,
// the countdown, the pass with its record, message and next token, the fail image and the retry
// prompt with both answers.
#include "touch_fixture.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Drives the touch grid from the tap on its icon to the next token and checks what the operator
// and the host would see. Most tests call startGrid(), which uses up the "Running" message and
// returns the time of the tap. Ticks, pass, fail and prompt are then timed from that moment with
// advanceTo(), while op() plays the fingers. Reading messages() empties the queue, so each
// expectation covers what was sent since the last read. Tile state is read from the runner itself,
// from the cell colours and from the text of the screen.
const std::string kList = "M_Screen Touch#M_Multitouch#G_Overall Grading#";

class ScreenTouchTest : public TouchTest {
 protected:
  // Starts the list and taps the icon; the time of the tap.
  std::int64_t startGrid(const std::string& list = kList) {
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which does not compile in a
    // function that returns one.
    EXPECT_TRUE(startManual(list));
    EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#Running#%*"}));
    op("tap \"touchscreen120\"");
    return elapsedMs();
  }
  // "(hidden)" keeps a label taken off the display apart from one that merely still holds its last
  // number.
  std::string countdown() const {
    return runner->Countlabelinfo->hidden ? "(hidden)" : runner->Countlabelinfo->text();
  }
  // The indices of the tiles that show white.
  std::vector<std::int64_t> whiteTiles() const {
    std::vector<std::int64_t> out;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(runner->Total_Cell_arr.size()); ++i) {
      // The path is {item, section}; a null cell is passed over, so an index is listed just when
      // its tile exists and is white.
      auto cell = runner->collectionView->cellForItemAtIndexPath({i, 0});
      if (cell && cell->backgroundColor == UIColor::whiteColor()) out.push_back(i);
    }
    return out;
  }
};

// One device and the layout it must get. The tile count follows from the machine and the screen
// divides evenly: 390 x 844 in 5 columns and 10 rows gives tiles of 78 x 84.4, and 820 x 1180 in
// 10 columns and 20 rows gives 82 x 59.
struct GridCase {
  const char* label;
  const char* machine;
  double width, height;
  std::size_t tiles;
  CGRect eleventhTile;  // the first tile of the second line
};

class ScreenTouchGridTest : public ScreenTouchTest,
                            public ::testing::WithParamInterface<GridCase> {};

TEST_P(ScreenTouchGridTest, TheGridFillsTheScreenWithTilesByDeviceClass) {
  const GridCase& c = GetParam();
  phone(c.machine, c.width, c.height);
  startGrid();
  EXPECT_EQ(runner->Total_Cell_arr.size(), c.tiles);
  // Tiles are numbered from 0, so the last of 50 is 49.
  EXPECT_EQ(runner->Total_Cell_arr.back(), static_cast<std::int64_t>(c.tiles) - 1);
  EXPECT_EQ(runner->collectionView->frame, CGRectMake(0, 0, c.width, c.height));
  // The index of the first tile in the second row equals the number of columns: 5 in a grid of 50,
  // 10 in a grid of 200. Its frame therefore proves both the tile size and the place where the row
  // wraps.
  const std::int64_t columns = c.tiles == 200 ? 10 : 5;
  auto cell = runner->collectionView->cellForItemAtIndexPath({columns, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->frame, c.eleventhTile);
  EXPECT_EQ(cell->backgroundColor, UIColor(0.09, 0.36, 0.63, 1));
  EXPECT_EQ(cell->layer().borderWidth, 0.5);
  EXPECT_EQ(runner->collectionView->visibleCells().size(), c.tiles);
  const std::string tiles = std::to_string(c.tiles);
  EXPECT_THAT(screen(), HasSubstr("[" + tiles + " of " + tiles + " tiles to clear]\n"));
  EXPECT_EQ(countdown(), "25");
  EXPECT_EQ(description(), "");
  EXPECT_TRUE(findButtonsWithTitle("Skip").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ScreenTouchGridTest,
    ::testing::Values(GridCase{"iPhone 13", "iPhone14,5", 390, 844, 50, {0, 84.4, 78, 84.4}},
                      GridCase{"iPhone SE", "iPhone8,4", 320, 568, 50, {0, 56.8, 64, 56.8}},
                      GridCase{"iPad Air", "iPad13,1", 820, 1180, 200, {0, 59, 82, 59}}),
    [](const auto& param) { return caseName(param.param.label); });

// The first tick comes one second after the tap. The label reads 25 at 0 ms and 2 from 23000 ms;
// the tick at 24000 ms brings the fail image and the prompt follows at 26000 ms.
TEST_F(ScreenTouchTest, WithoutTouchesTheCountdownRunsTo1ThenTheFailImageThenTheRetryPrompt) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(title(), "Screen Touch");
  EXPECT_EQ(description(),
            "Tap the icon to start Screen Touch test\n\nMove your finger on the screen to clear "
            "all tiles.");
  EXPECT_EQ(findButtonsWithTitle("Skip").size(), 1u);
  // Throws away the "Running" message, so that the empty queue checked at the prompt shows that
  // nothing was sent for the failure itself.
  messages();
  op("tap \"touchscreen120\"");
  const std::int64_t tap = elapsedMs();
  for (int shown = 25; shown >= 2; --shown) {
    SCOPED_TRACE(shown);
    advanceTo(tap + (25 - shown) * 1000);
    EXPECT_EQ(countdown(), std::to_string(shown));
  }
  advanceTo(tap + 23999);
  EXPECT_EQ(countdown(), "2");
  EXPECT_EQ(pageImage(), "");
  // The 24th tick ends the attempt: in one step it shows the image, hides the label and takes the
  // grid off the page.
  advance(1);
  EXPECT_EQ(pageImage(), "screen_touch_fail");
  EXPECT_EQ(countdown(), "(hidden)");
  EXPECT_EQ(runner->collectionView->superview(), nullptr);
  advance(1999);
  EXPECT_EQ(alertText(), "(no alert)");
  EXPECT_TRUE(pageShown());
  advance(1);
  EXPECT_EQ(alertText(), "Screen Touch / Do you want to retry? / [Yes] [No]");
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(messages().empty());

  // The failure is reported and recorded on this answer, not when the time runs out.
  op("tap \"No\"");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#Fail#%*",
                                                  "*%Hello#Multitouch#Running#%*"}));
  EXPECT_THAT(records(), ElementsAre("M_Screen Touch#Fail"));
}

// The sweep takes more than six seconds of virtual time, so the tick at 6000 ms still finds tiles
// left and lowers the label to 19 (25 - 6). The tick at 7000 ms is the first to see the grid
// complete.
TEST_F(ScreenTouchTest, ASweepClearsEveryTileAndTheNextTickPassesThenTheNextTestFollows) {
  const std::int64_t tap = startGrid();
  op("sweep");
  EXPECT_TRUE(runner->touchComplete);
  EXPECT_EQ(runner->Selected_Cell_Arr.size(), 50u);
  EXPECT_THAT(screen(), HasSubstr("[0 of 50 tiles to clear]"));
  advanceTo(tap + 6999);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(countdown(), "19");
  advance(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#pass#%*"}));
  EXPECT_THAT(records(), ElementsAre("M_Screen Touch#Pass"));
  EXPECT_EQ(pageImage(), "screen_touch_pass");
  EXPECT_EQ(countdown(), "(hidden)");

  // While the pass shows, touches do nothing.
  Console::clear();
  op("touch 10 10");
  EXPECT_EQ(consoleCount("Touch not working"), 0u);
  // The pass image stays 2500 ms: 7000 + 2500 = 9500, and this is one millisecond before.
  advanceTo(tap + 9499);
  EXPECT_TRUE(pageShown());
  EXPECT_TRUE(messages().empty());
  advance(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
  // The next test starts with its own introduction.
  EXPECT_EQ(title(), "Multitouch");
}

TEST_F(ScreenTouchTest, ATileCountsOnceAndOnlyWhereTheFirstFingerOfAPhaseIsReported) {
  startGrid();
  // Both points lie in the first tile, so the second touch must not add index 0 again.
  op("touch 10 10\ntouch 20 20");
  EXPECT_THAT(runner->Selected_Cell_Arr, ElementsAre(0));
  // A quick drag reports its start and one move: the tiles between stay blue.
  op("drag 10 100 380 100 16");
  // On tiles 78 wide and 84.4 high, y = 100 is row 1. x = 10 is column 0, index 5, and x = 380 is
  // column 4, index 9; 6 to 8 are skipped.
  EXPECT_THAT(runner->Selected_Cell_Arr, ElementsAre(0, 5, 9));
  EXPECT_THAT(whiteTiles(), ElementsAre(0, 5, 9));
  // Of three fingers only the first clears its tile.
  op("fingers 3 100");
  EXPECT_THAT(runner->Selected_Cell_Arr, ElementsAre(0, 5, 9, 26));
  EXPECT_THAT(screen(), HasSubstr("[46 of 50 tiles to clear]"));
  EXPECT_FALSE(runner->touchComplete);
}

TEST_F(ScreenTouchTest, YesInTheRetryPromptStartsAFreshGridAtOnceWithoutTheIntroduction) {
  const std::int64_t tap = startGrid();
  // Clears a tile in the attempt that will fail, so the empty selection after "Yes" proves a reset
  // and not just a grid nobody touched.
  op("touch 10 10");
  advanceTo(tap + 26000);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#Running#%*"}));
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(countdown(), "25");
  EXPECT_TRUE(runner->Selected_Cell_Arr.empty());
  EXPECT_TRUE(whiteTiles().empty());
  EXPECT_EQ(description(), "");
  EXPECT_TRUE(findButtonsWithTitle("Skip").empty());

  op("sweep");
  // A full second is sure to contain the next tick, wherever between two ticks the sweep ended.
  advance(1000);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#pass#%*"}));
  advance(2500);
  // The retried pass leaves no retry behind: the next test shows its introduction.
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
  EXPECT_EQ(findButtonsWithTitle("Skip").size(), 1u);
  // The failed first attempt leaves no record of its own; the list holds the final result alone.
  EXPECT_THAT(records(), ElementsAre("M_Screen Touch#Pass"));
}

TEST_F(ScreenTouchTest, ASecondScreenTouchAfterAPassStartsWithNoTileCleared) {
  startGrid("M_Screen Touch#M_Screen Touch#G_Overall Grading#");
  op("sweep");
  // Up to 1000 ms for the tick that passes, then the 2500 ms of the pass image.
  advance(3500);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#pass#%*",
                                                  "*%Hello#Screen Touch#Running#%*"}));
  // Unlike a retry, a second token of the same name opens with its introduction, so the grid needs
  // the icon again.
  op("tap \"touchscreen120\"");
  EXPECT_TRUE(runner->Selected_Cell_Arr.empty());
  EXPECT_FALSE(runner->touchComplete);
  EXPECT_THAT(screen(), HasSubstr("[50 of 50 tiles to clear]"));
}

TEST_F(ScreenTouchTest, TouchesOnTheIntroductionFindNoTileAndTheIconAndSkipKeepTheirOwn) {
  ASSERT_TRUE(startManual(kList));
  messages();
  // A height of 700 is well below the icon at 422, so these touches land on the bare page.
  op("touch 10 700\ndrag 10 700 100 700 32");
  EXPECT_EQ(consoleCount("Touch not working"), 6u);  // touch: down, up; drag: down, two moves, up
  Console::clear();
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#Skip#%*",
                                                  "*%Hello#Multitouch#Running#%*"}));
  EXPECT_THAT(records(), ElementsAre("M_Screen Touch#Skip"));
  EXPECT_EQ(consoleCount("Touch not working"), 0u);
}

TEST_F(ScreenTouchTest, AFingerOnTheIconStartsTheGridAndNeverReachesTheTiles) {
  ASSERT_TRUE(startManual(kList));
  op("touch 195 422");  // the icon, in the middle of the page
  EXPECT_EQ(consoleCount("Touch not working"), 0u);
  EXPECT_EQ(countdown(), "25");
  EXPECT_TRUE(runner->Selected_Cell_Arr.empty());
}

// The two stages differ: under the fail image a touch still gets to the handler and prints a line
// for its down and one for its up, while under the prompt the page is gone and nothing is printed.
TEST_F(ScreenTouchTest, WhileTheRetryPromptIsUpTouchesReachNothing) {
  const std::int64_t tap = startGrid();
  advanceTo(tap + 24000);
  op("touch 10 10");  // the fail image shows: the page still routes the touch, and finds no tile
  EXPECT_EQ(consoleCount("Touch not working"), 2u);
  advanceTo(tap + 26000);
  ASSERT_EQ(alertText(), "Screen Touch / Do you want to retry? / [Yes] [No]");
  Console::clear();
  op("touch 10 10\nsweep");
  EXPECT_EQ(consoleCount("Touch not working"), 0u);
}

// A test before it that leaves `bRetap` set and its own title still starts the grid at once, and
// the grid hears its touches.
TEST_F(ScreenTouchTest, ARetryLeftByTheTestBeforeStillNamesThePageSoTheTilesClear) {
  // Stops short of pressing "Manual Tests", because the replacement for Earpiece must be
  // registered before the chain starts.
  ASSERT_TRUE(startUntilManualButton("M_Earpiece#M_Screen Touch#G_Overall Grading#"));
  registerRetapLeaver("Earpiece");
  op("tap \"Manual Tests\"");
  // The replacement hands over after exactly 100 ms. The countdown then reads 25 with no tap on
  // the icon, since the flag left set makes the start count as a retry.
  advance(100);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Earpiece#Running#%*",
                                                  "*%Hello#Screen Touch#Running#%*"}));
  EXPECT_EQ(title(), "Screen Touch");
  EXPECT_EQ(countdown(), "25");
  op("sweep");
  advance(1000);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Screen Touch#pass#%*"}));
}

}  // namespace
}  // namespace dvz::apptest
