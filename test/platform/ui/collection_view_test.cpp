// The collection view: a flow layout's grid, cells asked of the data source only while the view is
// on screen, reuse through reloadData, and the item under a point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/uikit.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

// Counts its prepareForReuse calls, which tells a recycled cell from a new one: a cell straight
// from construction still has 0, and each trip through the pool adds one.
class CountingCell : public UICollectionViewCell {
 public:
  int reuses = 0;
  void prepareForReuse() override { ++reuses; }
};

// Data source whose counters the tests read back. `count` is what the view hears as its number of
// items, and `asked` grows by one for each cell the view requests, so it shows when cells are
// really built.
class Tiles : public UICollectionViewDataSource {
 public:
  std::int64_t count = 0;
  int asked = 0;
  std::int64_t collectionView_numberOfItemsInSection(UICollectionView&, std::int64_t) override {
    return count;
  }
  std::shared_ptr<UICollectionViewCell> collectionView_cellForItemAtIndexPath(
      UICollectionView& view, const NSIndexPath& path) override {
    ++asked;
    auto cell = view.dequeueReusableCellWithReuseIdentifier_forIndexPath("Cell1", path);
    // Set on every request, so a recycled cell loses whatever colour it had picked up while on
    // screen.
    cell->backgroundColor = UIColor::blueColor();
    return cell;
  }
};

class CollectionViewTest : public UITest {
 protected:
  std::shared_ptr<UICollectionView> grid(double width, double height, double columns, double rows) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->minimumInteritemSpacing = 0;
    layout->minimumLineSpacing = 0;
    // With 5 columns on a width of 390 an item is 390 * 20 / 100 = 78 wide, and both spacings are
    // zero, so five items fill the line with nothing left over.
    layout->itemSize = {width * (100 / columns) / 100, height * (100 / rows) / 100};
    auto view = std::make_shared<UICollectionView>(CGRectMake(0, 0, width, height), layout);
    view->registerClass_forCellWithReuseIdentifier<CountingCell>("Cell1");
    tiles_->count = static_cast<std::int64_t>(columns * rows);
    view->dataSource = tiles_;
    return view;
  }

  std::shared_ptr<Tiles> tiles_ = std::make_shared<Tiles>();
};

TEST_F(CollectionViewTest, FractionsOfTheScreenFillEachLineExactlyOnEveryWidth) {
  for (const double width :
       {320.0, 375.0, 390.0, 393.0, 414.0, 428.0, 430.0, 768.0, 810.0, 820.0, 834.0, 1024.0}) {
    SCOPED_TRACE(width);
    for (const auto& [columns, rows] : {std::pair{5.0, 10.0}, std::pair{10.0, 20.0}}) {
      // The height is twice the width and there are twice as many rows as columns, so items are
      // square: at width 320, 64 points for 5 by 10 and 32 for 10 by 20.
      auto view = grid(width, 2 * width, columns, rows);
      const auto last = static_cast<std::int64_t>(columns * rows) - 1;
      const double right = width - 0.5, bottom = 2 * width - 0.5;
      EXPECT_EQ(view->indexPathForItemAtPoint({0.5, 0.5}), (NSIndexPath{0, 0}));
      // If rounding made the items a hair wider than the line, the last one would wrap and this
      // point would miss it. At width 320 with 5 columns, x = 319.5 lies in item 4, which spans
      // 256 to 320.
      EXPECT_EQ(view->indexPathForItemAtPoint({right, 0.5}),
                (NSIndexPath{static_cast<std::int64_t>(columns) - 1, 0}));
      EXPECT_EQ(view->indexPathForItemAtPoint({right, bottom}), (NSIndexPath{last, 0}));
      EXPECT_FALSE(view->indexPathForItemAtPoint({right, 2 * width + 1}));
    }
  }
}

TEST_F(CollectionViewTest, CellsExistOnlyOnScreenAndComeBackFromThePoolAfterAReload) {
  auto view = grid(390, 844, 5, 10);
  EXPECT_EQ(view->cellForItemAtIndexPath({7, 0}), nullptr);  // not in a window yet
  EXPECT_EQ(tiles_->asked, 0);
  EXPECT_EQ(view->indexPathForItemAtPoint({100, 100}), (NSIndexPath{6, 0}));  // line 1, column 1

  auto root = std::make_shared<UIViewController>();
  auto window = show(root);
  root->view()->addSubview(view);
  auto cell = view->cellForItemAtIndexPath({7, 0});
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->frame, CGRectMake(156, 84.4, 78, 84.4));
  EXPECT_EQ(view->visibleCells().size(), 50u);
  // One request for each of the 50 items; looking up a cell and listing the visible ones ask for
  // nothing more.
  EXPECT_EQ(tiles_->asked, 50);

  cell->backgroundColor = UIColor::whiteColor();
  view->reloadData();
  // The reload takes the old cells off at once, and the lookup that follows brings in the new set,
  // hence 100 requests in total.
  EXPECT_EQ(view->subviews().size(), 0u);
  auto again = view->cellForItemAtIndexPath({7, 0});
  EXPECT_EQ(tiles_->asked, 100);
  EXPECT_EQ(again->backgroundColor, UIColor::blueColor());
  EXPECT_EQ(std::static_pointer_cast<CountingCell>(again)->reuses, 1);

  tiles_->count = 0;
  view->reloadData();
  EXPECT_TRUE(view->visibleCells().empty());
  EXPECT_FALSE(view->indexPathForItemAtPoint({100, 100}));
}

TEST_F(CollectionViewTest, AWrappedLineStartsAtTheInsetBelowTheSpacing) {
  UICollectionViewFlowLayout layout;
  layout.itemSize = {100, 40};
  layout.sectionInset = {5, 10, 0, 10};
  double next = 0;
  // The insets leave 310 points. Two items and the default gap of 10 take 210, and a third would
  // need 320, so it wraps to y = 5 + 40 + 10 = 55. `next` ends at that line's bottom, 55 + 40 =
  // 95.
  const auto frames = layout.frames(3, {330, 500}, 0, next);
  EXPECT_THAT(frames,
              ::testing::ElementsAre(CGRectMake(10, 5, 100, 40), CGRectMake(120, 5, 100, 40),
                                     CGRectMake(10, 55, 100, 40)));
  EXPECT_EQ(next, 95);
}

}  // namespace
}  // namespace dvz::uitest
