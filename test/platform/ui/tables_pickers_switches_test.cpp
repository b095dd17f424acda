/*
 * Drives tables, pickers, switches, swipe recognisers, stack views and layer animations through
 * small data sources and subclasses that record what the controls ask of them. A recurring check
 * is the split between a change made by the program and one made by the operator: only the latter
 * is reported to a delegate or target. The tests also pin down reuse, as rows and picker views are
 * handed back to their source, and what is refused when a control is disabled or a row does not
 * exist.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/animation.h"
#include "platform/ui/driver.h"
#include "platform/ui/nib.h"
#include "platform/ui/stack_view.h"
#include "platform/ui/uikit.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

// Counts how often the table hands this cell back for reuse; a cell that was just made stays at 0.
class CountingCell : public UITableViewCell {
 public:
  int reuses = 0;
  void prepareForReuse() override { ++reuses; }
};

// Serves a table from nested vectors and also acts as its delegate, recording selections. The
// indices are not checked, so the table must ask only for rows that the counts above have
// announced.
class Sections : public UITableViewDataSource, public UITableViewDelegate {
 public:
  // One inner vector for each section. The test calls `reloadData` after replacing it.
  std::vector<std::vector<std::string>> rows;
  std::int64_t numberOfSectionsInTableView(UITableView&) override {
    return static_cast<std::int64_t>(rows.size());
  }
  std::int64_t tableView_numberOfRowsInSection(UITableView&, std::int64_t section) override {
    return static_cast<std::int64_t>(rows[static_cast<std::size_t>(section)].size());
  }
  std::shared_ptr<UITableViewCell> tableView_cellForRowAtIndexPath(
      UITableView& table, const NSIndexPath& path) override {
    // The table decides whether the cell is new or from its pool. The text is set either way, so a
    // reused cell cannot keep its old row's text.
    auto cell = table.dequeueReusableCellWithIdentifier_forIndexPath("row", path);
    cell->textLabel->setText(
        rows[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)]);
    return cell;
  }
  double tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    // Two heights make a cell's position depend on the section before it.
    return path.section == 0 ? 30 : 50;
  }
  void tableView_didSelectRowAtIndexPath(UITableView&, const NSIndexPath& path) override {
    // Only the row number is kept, not the section.
    selected.push_back(path.row);
  }
  std::vector<std::int64_t> selected;
};

using UITablesPickersSwitchesTest = UITest;

TEST_F(UITablesPickersSwitchesTest, TableRowsComeFromTheNibAndTheirCellsAreReusedAcrossReloads) {
  int made = 0;
  // Each load of the nib makes one cell, so `made` tells how many cells the pool could not supply.
  UINib::registerNib("CountingCell", [&made](void*) {
    ++made;
    return std::vector<std::shared_ptr<UIView>>{std::make_shared<CountingCell>()};
  });
  auto rows = std::make_shared<Sections>();
  rows->rows = {{"a", "b"}, {"c"}};
  auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 300, 400));
  table->dataSource = rows;
  table->delegate = rows;
  table->registerNib_forCellReuseIdentifier(UINib::nibWithNibName("CountingCell"), "row");
  // A subview that is not a cell: reloading must leave it in place.
  auto overlay = std::make_shared<UIView>();
  table->addSubview(overlay);

  table->reloadData();
  ASSERT_EQ(table->numberOfSections(), 2);
  EXPECT_EQ(table->numberOfRowsInSection(1), 1);
  // An index path is written row first, so this is row 0 of section 1. Two rows of 30 lie above
  // it, which puts it at y = 60 with its own height of 50.
  auto c = std::dynamic_pointer_cast<CountingCell>(table->cellForRowAtIndexPath({0, 1}));
  ASSERT_TRUE(c);
  EXPECT_EQ(c->reuseIdentifier(), "row");
  EXPECT_EQ(c->frame, CGRectMake(0, 60, 300, 50));
  EXPECT_EQ(made, 3);

  // The rows go from three to four, so three cells come from the pool and the nib is loaded once
  // more.
  rows->rows = {{"d"}, {"e", "f", "g"}};
  table->reloadData();
  EXPECT_EQ(made, 4);  // three from the pool, one new
  // All four rows, 180 high together, fit in the table's 400, so the visible cells are all its
  // cells. The sum is 3 because the new one has no reuse.
  int reused = 0;
  for (const auto& cell : table->visibleCells()) {
    reused += std::static_pointer_cast<CountingCell>(cell)->reuses;
  }
  EXPECT_EQ(reused, 3);
  EXPECT_EQ(overlay->superview(), table);
  // Four cells and the overlay; old cells left behind would make this larger.
  EXPECT_EQ(table->subviews().size(), 5u);

  table->selectRowAtIndexPath({2, 1});
  table->allowsSelection = false;
  // With selection off the call is ignored, so the delegate has heard only row 2.
  table->selectRowAtIndexPath({0, 1});
  EXPECT_THAT(rows->selected, ElementsAre(2));
  // A name that was never registered gives an empty result and a console line.
  EXPECT_FALSE(UINib::nibWithNibName("NoSuchNib"));
  EXPECT_TRUE(Console::contains("Could not load NIB in bundle with name 'NoSuchNib'"));
}

// Serves a one-column picker and records every view offered for reuse and every pick it is told
// of. The label's text has angle brackets, so a test can tell the row's view from the raw grade.
class Grades : public UIPickerViewDataSource, public UIPickerViewDelegate {
 public:
  std::vector<std::string> grades = {"A+", "A", "B", "C"};
  std::vector<std::shared_ptr<UIView>> reusedViews;
  std::vector<std::int64_t> picked;
  std::int64_t numberOfComponentsInPickerView(UIPickerView&) override { return 1; }
  std::int64_t pickerView_numberOfRowsInComponent(UIPickerView&, std::int64_t) override {
    return static_cast<std::int64_t>(grades.size());
  }
  std::shared_ptr<UIView> pickerView_viewForRow_forComponent_reusingView(
      UIPickerView&, std::int64_t row, std::int64_t, const std::shared_ptr<UIView>& view) override {
    reusedViews.push_back(view);
    // A view offered for reuse is one this method returned before, so the cast to a label holds.
    auto label = view ? std::static_pointer_cast<UILabel>(view) : std::make_shared<UILabel>();
    label->setText("<" + grades[static_cast<std::size_t>(row)] + ">");
    return label;
  }
  void pickerView_didSelectRow_inComponent(UIPickerView&, std::int64_t row, std::int64_t) override {
    picked.push_back(row);
  }
};

TEST_F(UITablesPickersSwitchesTest, APickerSelectsOnlyRowsItHasAndOnlyTheOperatorsPicksAreHeard) {
  auto picker = std::make_shared<UIPickerView>();
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);  // no rows: nothing selected
  auto grades = std::make_shared<Grades>();
  picker->dataSource = grades;
  picker->delegate = grades;
  // Setting the source is enough for row 0 to become the selection; no reload is called.
  EXPECT_EQ(picker->selectedRowInComponent(0), 0);
  // `selectRow` brings a row that is too large down to the last one, here 9 to 3.
  picker->selectRow(9, 0, false);
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);
  picker->selectRow(1, 0, true);
  EXPECT_EQ(picker->renderLine(), "(picker <A>)");
  // Row 1 is shown for the first time, so there is no earlier view to offer.
  EXPECT_EQ(grades->reusedViews.back(), nullptr);

  // The match is against the text of the row's view, so "<C>" is found and "C" is not.
  EXPECT_TRUE(picker->pickRowWithTitle("<C>"));
  EXPECT_FALSE(picker->pickRowWithTitle("C"));
  // A pick out of range is refused, where `selectRow` would have moved it to the last row.
  EXPECT_FALSE(picker->pickRow(4, 0));
  picker->userInteractionEnabled = false;
  EXPECT_FALSE(picker->pickRow(0, 0));
  // One entry only: the two `selectRow` calls were silent and the refused picks left no trace.
  EXPECT_THAT(grades->picked, ElementsAre(3));
  EXPECT_EQ(picker->selectedRowInComponent(0), 3);
  EXPECT_EQ(picker->renderLine(), "(picker <C>) (disabled)");
  // A row's view is handed back for reuse the next time that row is shown.
  EXPECT_EQ(grades->reusedViews.back(), picker->viewForRow_forComponent(3, 0));
  EXPECT_NE(grades->reusedViews.back(), nullptr);
  // `Grades` gives no height of its own, so the default applies.
  EXPECT_EQ(picker->rowHeightForComponent(0), UIPickerView::kDefaultRowHeight);

  // The selection follows the source's current count: with no rows left, the earlier row 3 becomes
  // -1.
  grades->grades.clear();
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);
}

// Changes its own transform while drawing. The test expects a single draw, so that change must not
// cause another.
class ShrinkingSwitch : public UISwitch {
 public:
  int draws = 0;
  void drawRect(CGRect rect) override {
    UISwitch::drawRect(rect);
    ++draws;
    transform = CGAffineTransformMakeScale(0.5, 0.5);
  }
};

TEST_F(UITablesPickersSwitchesTest, OnlyTheOperatorsFlipOfAnEnabledSwitchSendsValueChanged) {
  auto root = std::make_shared<UIViewController>();
  show(root);
  auto flip = std::make_shared<ShrinkingSwitch>();
  root->view()->addSubview(flip);
  int changes = 0;
  flip->addTarget(
      {}, "switchChanged:", [&](const auto&) { ++changes; }, UIControlEventValueChanged);
  // Set by the program: the switch turns on but the target hears nothing.
  flip->setOn(true, false);
  EXPECT_EQ(changes, 0);
  // The operator asks for the state it already has. The call succeeds, yet nothing flipped, so no
  // event is sent.
  EXPECT_TRUE(flip->setOnByUser(true));
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(flip->setOnByUser(false));
  EXPECT_EQ(changes, 1);
  flip->enabled = false;
  // A disabled switch refuses the operator, reports that with false and stays off.
  EXPECT_FALSE(flip->setOnByUser(true));
  EXPECT_FALSE(flip->isOn());
  EXPECT_EQ(renderScreen(), "== UIViewController ==\n(switch off) (disabled)\n");
  EXPECT_EQ(flip->draws, 1);  // the rendering lays the screen out, and a switch draws then
  EXPECT_EQ(flip->transform, CGAffineTransformMakeScale(0.5, 0.5));
}

TEST_F(UITablesPickersSwitchesTest, ASwipeReachesTheRecognisersOfItsDirectionOnVisibleViewsOnly) {
  auto root = std::make_shared<UIView>(), shown = std::make_shared<UIView>(),
       hiddenView = std::make_shared<UIView>();
  root->addSubview(shown);
  root->addSubview(hiddenView);
  hiddenView->hidden = true;
  std::vector<std::string> heard;
  // The name is captured by value because the action runs after this helper has returned; `heard`
  // outlives the recognisers' use and is held by reference.
  auto recogniser = [&heard](unsigned direction, const std::string& name) {
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    swipe->direction = direction;
    swipe->addTarget({}, "handleSwipe:", [&heard, name](const auto& sender) {
      EXPECT_EQ(sender->state, UIGestureRecognizerState::Ended);
      heard.push_back(name);
    });
    return swipe;
  };
  root->addGestureRecognizer(recogniser(UISwipeGestureRecognizerDirectionLeft, "root left"));
  root->addGestureRecognizer(recogniser(UISwipeGestureRecognizerDirectionRight, "root right"));
  // The directions are bits that can be combined, so this one answers to left as well as up.
  shown->addGestureRecognizer(recogniser(
      UISwipeGestureRecognizerDirectionLeft | UISwipeGestureRecognizerDirectionUp, "shown"));
  hiddenView->addGestureRecognizer(recogniser(UISwipeGestureRecognizerDirectionLeft, "hidden"));

  // The result is the number of recognisers that fired: the root's left one and the combined one,
  // parent before child. The hidden view's does not count.
  EXPECT_EQ(performSwipe(root, UISwipeGestureRecognizerDirectionLeft), 2u);
  EXPECT_EQ(performSwipe(root, UISwipeGestureRecognizerDirectionDown), 0u);
  EXPECT_THAT(heard, ElementsAre("root left", "shown"));
}

TEST_F(UITablesPickersSwitchesTest, AStackLaysItsViewsOutAlongItsAxis) {
  auto a = std::make_shared<UIView>(CGRectMake(0, 0, 60, 60));
  auto b = std::make_shared<UILabel>();
  b->setText("None");
  // The label's size is read from the label itself, so the expected numbers do not depend on the
  // font's measurements.
  const CGSize text = b->intrinsicContentSize();
  auto stackView = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>>{a, b});
  UIStackView& stack = *stackView;
  stack.axis = UILayoutConstraintAxis::Vertical;
  stack.alignment = UIStackViewAlignment::Center;
  stack.spacing = 20;
  // Across the axis the widest view decides, here 60; along it the heights add up with one gap
  // between the two views.
  EXPECT_EQ(stack.intrinsicContentSize(), (CGSize{60, 60 + 20 + text.height}));
  stack.frame = {{0, 0}, stack.intrinsicContentSize()};
  stack.layoutSubviews();
  EXPECT_EQ(a->frame, CGRectMake(0, 0, 60, 60));
  // The label is centred in the width of 60 and starts below the first view and the gap, at 60 +
  // 20 = 80.
  EXPECT_EQ(b->frame, CGRectMake((60 - text.width) / 2, 80, text.width, text.height));
}

TEST_F(UITablesPickersSwitchesTest, ALayerAnimationRunsForItsDurationAndDiesWithItsView) {
  auto view = std::make_shared<UIView>();
  auto pulse = CABasicAnimation::animationWithKeyPath("backgroundColor");
  pulse->duration = 0.25;
  addLayerAnimation(*view, pulse, "ColorPulse");
  const TimePoint start = queue_.now();
  // The duration is 0.25 seconds, so at 249 ms the animation must still be found and one
  // millisecond later it must be gone.
  advanceMs(249);
  EXPECT_EQ(layerAnimationForKey(*view, "ColorPulse"), pulse);
  EXPECT_EQ(layerAnimationStart(*view, "ColorPulse"), start);
  EXPECT_FALSE(layerAnimationForKey(*view, "other"));
  advanceMs(1);
  EXPECT_FALSE(layerAnimationForKey(*view, "ColorPulse"));

  addLayerAnimation(*view, pulse, "ColorPulse");
  // The view dies with its animation still running. A new view may be given the same address, so
  // nothing recorded for the old one may be found through it.
  view.reset();
  auto later = std::make_shared<UIView>();
  EXPECT_FALSE(layerAnimationForKey(*later, "ColorPulse"));
}

}  // namespace
}  // namespace dvz::uitest
