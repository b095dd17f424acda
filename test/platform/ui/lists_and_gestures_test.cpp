/*
 * Checks how a table turns its data source's rows into cells, and how a pinch recogniser is tied
 * to a view and a target. Both table tests fill a list of text pairs, hand it to a table as data
 * source and delegate at once, and read the outcome back from the table and the rendered screen.
 * The table looks at the list again on a reload or a layout at a new size. The recogniser test
 * sets the gesture's state by hand and sends the actions itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/driver.h"
#include "platform/ui/uikit.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

class CarrierRows : public UITableViewDataSource, public UITableViewDelegate {
 public:
  std::vector<std::pair<std::string, std::string>> rows;
  std::vector<std::int64_t> selected;
  std::int64_t tableView_numberOfRowsInSection(UITableView&, std::int64_t) override {
    return static_cast<std::int64_t>(rows.size());
  }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& table, const NSIndexPath& path) override {
    // Both labels are written on every call, so a reused cell shows no text of the row it held
    // before. The path's row indexes the vector directly and must stay below the count given
    // above.
    auto cell = table.dequeueReusableCellWithIdentifier("cell");
    cell->textLabel->setText(rows[static_cast<std::size_t>(path.row)].first);
    cell->detailTextLabel->setText(rows[static_cast<std::size_t>(path.row)].second);
    return cell;
  }
  void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    selected.push_back(path.row);
  }
};

using UIListsAndGesturesTest = UITest;

// A table 400 points high with rows 45 high, on `root`'s view, filled from `rows`.
std::shared_ptr<UITableView> showTable(UIViewController& root,
                                       const std::shared_ptr<CarrierRows>& rows) {
  auto table = std::make_shared<UITableView>(CGRectMake(0, 100, 390, 400));
  table->dataSource = rows;
  table->delegate = rows;
  table->rowHeight = 45;
  root.view()->addSubview(table);
  // The reload is what asks for the count and the cells, so the caller fills the rows first, and
  // the row height is set before it.
  table->reloadData();
  return table;
}

TEST_F(UIListsAndGesturesTest, TableRowsComeFromTheDataSourceAndShowOnScreen) {
  auto root = std::make_shared<UIViewController>();
  auto window = show(root);
  auto rows = std::make_shared<CarrierRows>();
  rows->rows = {{"Carrier Name:", "Devezo"}, {"Signal type:", "LTE"}};
  auto table = showTable(*root, rows);

  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->frame, CGRectMake(0, 45, 390, 45));
  EXPECT_EQ(renderScreen(), "== UIViewController ==\nCarrier Name:\nDevezo\nSignal type:\nLTE\n");
  EXPECT_TRUE(findLabelWithText("LTE"));
  // The path is row first, then section: row 1 is the second pair, and the delegate records just
  // that row.
  table->selectRowAtIndexPath({1, 0});
  EXPECT_THAT(rows->selected, ElementsAre(1));

  rows->rows.pop_back();
  table->reloadData();
  // One pair is left and one subview with it: a reload takes the old cells away and does not lay
  // new ones over them.
  EXPECT_EQ(table->subviews().size(), 1u);
}

// A long table, as the phone's: cells only for the rows within its bounds, asked of the data
// source only for those; the rows below never show. A layout that makes it taller brings more.
TEST_F(UIListsAndGesturesTest, ALongTableMakesCellsOnlyForTheRowsWithinItsBounds) {
  auto root = std::make_shared<UIViewController>();
  show(root);
  // Counts the requests for cells and leaves the making of them to the base class.
  struct Counting : CarrierRows {
    int asked = 0;
    std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
        UITableView& table, const NSIndexPath& path) override {
      ++asked;
      return CarrierRows::tableView_cellForRowAtIndexPath(table, path);
    }
  };
  auto rows = std::make_shared<Counting>();
  for (int i = 0; i < 10'000; ++i) rows->rows.push_back({"Row " + std::to_string(i), "-"});
  auto table = showTable(*root, rows);

  EXPECT_EQ(table->numberOfRowsInSection(0), 10'000);
  // 400 points hold eight whole rows and part of a ninth.
  EXPECT_EQ(rows->asked, 9);
  EXPECT_EQ(table->visibleCells().size(), 9u);
  EXPECT_TRUE(table->cellForRowAtIndexPath({8, 0}));
  // Row 8 runs from 360 to 405, so the edge at 400 cuts it but it still gets a cell; row 9 would
  // start at 405.
  EXPECT_FALSE(table->cellForRowAtIndexPath({9, 0}));
  EXPECT_FALSE(table->cellForRowAtIndexPath({9'999, 0}));
  const std::string screen = renderScreen();
  EXPECT_NE(screen.find("Row 8\n"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Row 9\n"), std::string::npos) << screen;
  EXPECT_FALSE(findLabelWithText("Row 9999"));

  // The same size again asks for nothing; a taller table gets the rows that now fit.
  table->layoutIfNeeded();
  EXPECT_EQ(rows->asked, 9);
  // 450 / 45 is exactly ten rows: row 9 fills 405 to 450, and row 10 would start on the edge and
  // gets no cell.
  table->frame = CGRectMake(0, 100, 390, 450);
  table->layoutIfNeeded();
  EXPECT_EQ(table->visibleCells().size(), 10u);
  EXPECT_EQ(table->cellForRowAtIndexPath({9, 0})->frame, CGRectMake(0, 405, 390, 45));
  EXPECT_TRUE(findLabelWithText("Row 9"));
}

TEST_F(UIListsAndGesturesTest, ARecogniserBelongsToOneViewAndRunsItsActionsWhileTheTargetLives) {
  auto first = std::make_shared<UIView>(), second = std::make_shared<UIView>();
  auto pinch = std::make_shared<UIPinchGestureRecognizer>();
  auto target = std::make_shared<int>(0);
  std::vector<double> scales;
  pinch->addTarget(target, "pinchGestureActionWithSender:", [&](const auto& sender) {
    scales.push_back(std::static_pointer_cast<UIPinchGestureRecognizer>(sender)->scale);
  });
  first->addGestureRecognizer(pinch);
  // Adding the recogniser to a second view takes it off the first.
  second->addGestureRecognizer(pinch);
  EXPECT_TRUE(first->gestureRecognizers().empty());
  EXPECT_EQ(pinch->view(), second);

  pinch->state = UIGestureRecognizerState::Changed;
  pinch->scale = 1.5;
  pinch->sendActions();
  // This drops the test's only reference to the target, so the second send must add no scale; the
  // selector stays listed all the same.
  target.reset();
  pinch->sendActions();
  EXPECT_THAT(scales, ElementsAre(1.5));
  EXPECT_THAT(pinch->actionSelectors(), ElementsAre("pinchGestureActionWithSender:"));
}

}  // namespace
}  // namespace dvz::uitest
