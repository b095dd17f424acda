/*
 * Runs the three result tabs and fills the table below them. A tab's action, also reached by
 * swiping, sets the pressed flags, refills ResultArr from the shared records by prefix and reloads
 * the table. The row count and the cells both come from ResultArr, so each refill is followed by a
 * reload to keep them in step. The flags hold the current tab, and handleSwipe reads them to find
 * its neighbour.
 */
#include "screens/grading_results/result_vc.h"

#include "core/device_model.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/console.h"
#include "platform/ui/application.h"
#include "platform/ui/nib.h"
#include "screens/grading_results/result_rows.h"

namespace dvz {

void ResultVC::viewDidLoad() {
  UIViewController::viewDidLoad();
  UIApplication::sharedApplication().idleTimerDisabled = true;
  for (const auto& button :
       {automaticResultButton, manualResultButton, gradingResultButton, submitButton}) {
    button->titleLabel()->adjustsFontSizeToFitWidth = true;
  }

  // The view holds the recognizers and the controller holds the view, so a strong capture here
  // would keep the screen alive in a cycle.
  std::weak_ptr<ResultVC> weak = self();
  for (unsigned direction : {unsigned(UISwipeGestureRecognizerDirectionLeft),
                             unsigned(UISwipeGestureRecognizerDirectionRight)}) {
    // One recognizer for each direction: handleSwipe compares the direction for equality, so a
    // single recognizer with both bits set would match neither branch.
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    swipe->direction = direction;
    swipe->addTarget(weak, "handleSwipe:", [weak](const std::shared_ptr<UIGestureRecognizer>& s) {
      auto screen = weak.lock();
      auto sender = std::dynamic_pointer_cast<UISwipeGestureRecognizer>(s);
      if (screen && sender) screen->handleSwipe(*sender);
    });
    view()->addGestureRecognizer(swipe);
  }

  const std::string model = modelName();
  const auto underlines = {std::pair{autoBottomviewHeight, autoBottomviewTop},
                           std::pair{manualBottomviewHeight, manualBottomviewTop},
                           std::pair{gradientBottomviewHeight, gradientBottomviewTop}};
  const auto tabs = {automaticResultButton, manualResultButton, gradingResultButton};
  switch (deviceClassFor(model)) {
    case DeviceClass::SmallIPhone:
      for (const auto& tab : tabs) tab->titleLabel()->font = UIFont::systemFontOfSize(13);
      submitButton->titleLabel()->font = UIFont::boldSystemFontOfSize(13.5);
      // Height and top change as a pair, the top being the negative of the height: 2 with -2 here,
      // 4 with -4 on an iPad.
      for (const auto& [height, top] : underlines) {
        height->constant = 2;
        top->constant = -2;
      }
      break;
    case DeviceClass::IPad:
      tableViewTopConstraint->constant = 20;
      tableViewLeadingConstraint->constant = 10;
      tableViewTrailingConstraint->constant = 10;
      // The name must match exactly: "iPad Mini" gets 30, and a name with anything added to it
      // gets 40.
      submitButtonTopConstraint->constant = model == "iPad Mini" ? 30 : 40;
      for (const auto& tab : tabs) tab->titleLabel()->font = UIFont::systemFontOfSize(26);
      submitButton->titleLabel()->font = UIFont::boldSystemFontOfSize(18);
      for (const auto& [height, top] : underlines) {
        height->constant = 4;
        top->constant = -4;
      }
      break;
    case DeviceClass::Other:
      break;
  }

  tableView->dataSource = weak;
  tableView->delegate = weak;
  tableView->separatorStyle = UITableViewCellSeparatorStyle::None;
  tableView->registerNib_forCellReuseIdentifier(UINib::nibWithNibName(kResultCellNib),
                                                kResultCellReuseIdentifier);
  tableView->allowsSelection = false;

  readRecords("A_");
  // With no text passed, the empty view keeps the wording of its nib; the tab actions pass their
  // own.
  if (ResultArr.empty()) showEmptyView(nullptr);
  tableView->reloadData();
  showUnderline(autoBottomview);
}

// Copies the matching records in their shared order and leaves the prefix on, since fillResultCell
// hands the whole record to parseResultRecord. With "M_", a record starting "A_" is left out. No
// match leaves the list empty.
void ResultVC::readRecords(const std::string& prefix) {
  ResultArr.clear();
  for (const std::string& record : sharedViewController()->TestResult) {
    if (record.starts_with(prefix)) ResultArr.push_back(record);
  }
}

// The nib's view, centred on the table above its rows; with a text, it says that text.
void ResultVC::showEmptyView(const std::string* text) {
  auto empty = loadEmptyViewFromNib();
  if (!empty) return;
  // Remembered so that the next tab action can take it off the table. If the nib gives no view,
  // the field keeps its earlier one.
  EmptyTabView = empty;
  tableView->addSubview(empty);
  NSLayoutConstraint::activateConstraints({
      empty->centerXAnchor().constraintEqualToAnchor(tableView->centerXAnchor(), 0),
      empty->centerYAnchor().constraintEqualToAnchor(tableView->centerYAnchor(), 0),
  });
  if (text && empty->emptyTextView) empty->emptyTextView->setText(*text);
}

void ResultVC::showUnderline(const std::shared_ptr<UIView>& selected) {
  for (const auto& underline : {autoBottomview, manualBottomview, gradingBottomview}) {
    // Compares pointers, so the argument must be one of these three views; another would hide them
    // all.
    underline->hidden = underline != selected;
  }
}

void ResultVC::colourTabTitles(const std::shared_ptr<UIButton>& selected) {
  for (const auto& tab : {automaticResultButton, manualResultButton, gradingResultButton}) {
    tab->setTitleColor(tab == selected ? UIColor::whiteColor() : UIColor::lightGrayColor(),
                       UIControlStateNormal);
  }
}

void ResultVC::selectListTab(UIButton& sender, const std::string& prefix,
                             const std::string& emptyText) {
  // The prefix alone picks the tab: "A_" means automatic, and anything else is treated as manual.
  const bool automatic = prefix == "A_";
  automaticButtonPressed = automatic;
  manualButtonPressed = !automatic;
  gradingButtonPressed = false;
  // The field starts out with an EmptyView of its own, so there is an object to call even before
  // an empty tab has been shown.
  EmptyTabView->removeFromSuperview();
  showUnderline(automatic ? autoBottomview : manualBottomview);
  tabColorPulse(sender);
  colourTabTitles(automatic ? automaticResultButton : manualResultButton);
  readRecords(prefix);
  if (ResultArr.empty()) showEmptyView(&emptyText);
  tableView->reloadData();
}

void ResultVC::automaticResultButtonAction(UIButton& sender) {
  selectListTab(sender, "A_", kNoAutomaticResultText);
}

void ResultVC::manualResultButtonAction(UIButton& sender) {
  selectListTab(sender, "M_", kNoManualResultText);
}

// Follows the same steps as selectListTab, but shows no empty view: without "G_" records the table
// simply has no rows.
void ResultVC::gradingResultButtonAction(UIButton& sender) {
  EmptyTabView->removeFromSuperview();
  gradingButtonPressed = true;
  automaticButtonPressed = false;
  manualButtonPressed = false;
  showUnderline(gradingBottomview);
  tabColorPulse(sender);
  colourTabTitles(gradingResultButton);
  readRecords("G_");
  tableView->reloadData();
}

void ResultVC::handleSwipe(UISwipeGestureRecognizer& sender) {
  // Sends the tap through the button, so a swipe runs the same action, with the same sender, as a
  // finger on the tab.
  auto fire = [](const std::shared_ptr<UIButton>& tab) {
    tab->sendActionsForControlEvents(UIControlEventTouchUpInside);
  };
  if (sender.direction == UISwipeGestureRecognizerDirectionLeft) {
    // The else matters, because firing a tab changes the flags. From automatic, a left swipe fires
    // manual, which sets manualButtonPressed; a separate second test would then go straight on to
    // grading. On the grading tab a left swipe changes nothing.
    if (automaticButtonPressed) {
      fire(manualResultButton);
    } else if (manualButtonPressed) {
      fire(gradingResultButton);
    }
    Console::print("You tapped left");
  } else if (sender.direction == UISwipeGestureRecognizerDirectionRight) {
    if (gradingButtonPressed) {
      fire(manualResultButton);
    } else if (manualButtonPressed) {
      fire(automaticResultButton);
    }
    Console::print("You tapped right");
  }
}

std::int64_t ResultVC::tableView_numberOfRowsInSection(UITableView&, std::int64_t) {
  return static_cast<std::int64_t>(ResultArr.size());
}

std::shared_ptr<UITableViewCell> ResultVC::tableView_cellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& indexPath) {
  return fillResultCell(table, indexPath);
}

double ResultVC::tableView_heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return resultRowHeight();
}

std::shared_ptr<UITableViewCell> ResultVC::fillResultCell(UITableView& table,
                                                          const NSIndexPath& path) {
  auto dequeued =
      table.dequeueReusableCellWithIdentifier_forIndexPath(kResultCellReuseIdentifier, path);
  auto cell = std::dynamic_pointer_cast<ResultTableViewCell>(dequeued);
  // A cell of another type, or one whose outlets are not connected, goes back to the table
  // unfilled.
  if (!cell || !cell->testStatuslabel) return dequeued;
  // The submit empties the list under rows still on show; a row asked for then stays blank.
  if (path.row < 0 || static_cast<std::size_t>(path.row) >= ResultArr.size()) {
    // Cells are reused, so the text and icon of the row shown before must be wiped here.
    cell->testStatuslabel->setText("");
    cell->testNameLabel->setText("");
    cell->testImageView->image = nullptr;
    return cell;
  }
  const ResultRecordParts parts = parseResultRecord(ResultArr[static_cast<std::size_t>(path.row)]);
  std::weak_ptr<ResultTableViewCell> weakCell = cell;
  // The icon is set in a later task, after this method has returned. The key is copied because
  // parts is gone by then, and the weak pointer lets the task do nothing if the cell has been
  // freed.
  dispatchAsync([weakCell, key = parts.iconKey] {
    if (auto c = weakCell.lock()) c->testImageView->image = resultIconImage(key);
  });
  // Changes the displayed name alone; the icon key and the stored record stay as they are.
  const bool faceID = parts.name == "Fingerprint Sensor" && resultsHasFaceID();
  cell->testStatuslabel->textColor = resultWordColor(parts.word);
  cell->testStatuslabel->setText(parts.word);
  cell->testNameLabel->setText(faceID ? "Face ID" : parts.name);
  return cell;
}

}  // namespace dvz
