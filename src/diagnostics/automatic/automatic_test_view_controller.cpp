#include "diagnostics/automatic/automatic_test_view_controller.h"

#include <algorithm>

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "diagnostics/automatic/automatic_schedule.h"

namespace dvz {
namespace {

// The scene's layout: the title at the top of the safe area, the rows in a column below it.
constexpr double kTitleTop = 20;
constexpr double kTitleHeight = 40;
constexpr double kTableTop = 30;
constexpr double kSideMargin = 20;
constexpr long kDismissAfterVerdictMs = 2000;
// The result label's colour before a test writes to it.
const UIColor kRowResultColour = UIColor::blackColor();

// The cell "AutomaticTestsCell": the nib "AutomaticTestsView"'s row in its content view.
std::vector<std::shared_ptr<UIView>> makeRowCell(void*) {
  auto cell = std::make_shared<AutomaticTestsCell>();
  auto views = loadNibNamed(kAutomaticTestsViewNib, nullptr);
  cell->row = views.empty() ? nullptr : std::dynamic_pointer_cast<AutomaticTestsView>(views[0]);
  if (cell->row) cell->contentView->addSubview(cell->row);
  return {cell};
}


std::shared_ptr<AutomaticTestViewController>& sharedSlot() {
  // The pointer's holder is allocated once and never deleted, so it stays usable while other
  // static objects are destroyed at exit.
  static auto& shared = *new std::shared_ptr<AutomaticTestViewController>;
  return shared;
}

}  // namespace

AutomaticTestViewController::~AutomaticTestViewController() { testView.clear(); }

void AutomaticTestViewController::loadView() {
  UIViewController::loadView();
  if (!fromArchive_) return;
  const auto root = view();
  root->backgroundColor = UIColor::whiteColor();

  AutoTitleLabel = std::make_shared<UILabel>();
  AutoTitleLabel->setText("Automatic Tests");
  AutoTitleLabel->textAlignment = NSTextAlignment::Center;
  AutoTitleLabel->textColor = themeBlue();
  AutoTitleLabel->translatesAutoresizingMaskIntoConstraints = false;
  automaticTableView = std::make_shared<UITableView>();
  automaticTableView->separatorStyle = UITableViewCellSeparatorStyle::None;
  automaticTableView->allowsSelection = false;
  automaticTableView->registerNib_forCellReuseIdentifier(
      UINib::nibWithNibName(kAutomaticTestsCellNib), kAutomaticTestsCellNib);
  automaticTableView->translatesAutoresizingMaskIntoConstraints = false;
  root->addSubview(AutoTitleLabel);
  root->addSubview(automaticTableView);

  automaticTableViewTopConstraint =
      automaticTableView->topAnchor().constraintEqualToAnchor(AutoTitleLabel->bottomAnchor(),
                                                              kTableTop);
  NSLayoutConstraint::activateConstraints({
      AutoTitleLabel->topAnchor().constraintEqualToAnchor(root->safeAreaLayoutGuide().topAnchor(),
                                                          kTitleTop),
      AutoTitleLabel->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), kSideMargin),
      root->trailingAnchor().constraintEqualToAnchor(AutoTitleLabel->trailingAnchor(), kSideMargin),
      AutoTitleLabel->heightAnchor().constraintEqualToConstant(kTitleHeight),
      automaticTableViewTopConstraint,
      automaticTableView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(),
                                                                  kSideMargin),
      root->trailingAnchor().constraintEqualToAnchor(automaticTableView->trailingAnchor(),
                                                     kSideMargin),
      automaticTableView->bottomAnchor().constraintEqualToAnchor(root->bottomAnchor()),
  });
}

void AutomaticTestViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (AutoTitleLabel) AutoTitleLabel->font = UIFont::boldSystemFontOfSize(titleFontSize());
  const DeviceClass device = deviceClassFor(modelName());
  rowHeight = automaticRowHeight(device);
  if (device == DeviceClass::SmallIPhone) rowSpacing = 8;
  if (device == DeviceClass::IPad) {
    rowSpacing = 15;
    if (automaticTableViewTopConstraint) automaticTableViewTopConstraint->constant = 20;
  }
  buildTestRows();
  dispatchAfter(milliseconds(500), [screen = self()] { screen->scheduleAutomaticTests(); });
}

void AutomaticTestViewController::buildTestRows() {
  // One copy of the list serves every row's image step, so that the rows cost memory in
  // proportion to the list.
  rowNames_ = std::make_shared<const std::vector<std::string>>(sharedViewController()->AutoMaticTest);
  const std::vector<std::string>& names = *rowNames_;
  if (names.size() < 2) return;
  testView.resize(names.size() - 1);
  // The image steps of the rows run in row order in one task of their own, right after this
  // one, as one task per row would run.
  dispatchAsync([screen = self()] {
    for (long i = 0; i < static_cast<long>(screen->testView.size()); ++i) screen->setRowImage(i);
  });
  if (automaticTableView) {
    automaticTableView->dataSource = self();
    automaticTableView->delegate = self();
    automaticTableView->reloadData();
  }
}

std::int64_t AutomaticTestViewController::tableView_numberOfRowsInSection(UITableView&,
                                                                          std::int64_t) {
  return static_cast<std::int64_t>(testView.size());
}

std::shared_ptr<UITableViewCell> AutomaticTestViewController::tableView_cellForRowAtIndexPath(
    UITableView& table, const NSIndexPath& path) {
  auto dequeued =
      table.dequeueReusableCellWithIdentifier_forIndexPath(kAutomaticTestsCellNib, path);
  auto cell = std::dynamic_pointer_cast<AutomaticTestsCell>(dequeued);
  if (cell && path.row >= 0 && static_cast<std::size_t>(path.row) < testView.size()) {
    cell->show(rowName(path.row), testView[static_cast<std::size_t>(path.row)]);
  }
  return dequeued;
}

double AutomaticTestViewController::tableView_heightForRowAtIndexPath(UITableView&,
                                                                      const NSIndexPath&) {
  return rowHeight + rowSpacing;
}

AutomaticTestRow* AutomaticTestViewController::rowAt(long index) {
  if (index < 0 || static_cast<std::size_t>(index) >= testView.size()) return nullptr;
  return &testView[static_cast<std::size_t>(index)];
}

void AutomaticTestViewController::setRowResult(long index, const std::string& text,
                                               UIColor colour) {
  AutomaticTestRow* row = rowAt(index);
  if (!row) return;
  auto same = std::find_if(results_.begin(), results_.end(), [&](const auto& result) {
    return result->text == text && result->colour == colour;
  });
  if (same == results_.end()) {
    same = results_.insert(results_.end(), std::make_unique<AutomaticRowResult>(
                                               AutomaticRowResult{text, colour}));
  }
  row->result = same->get();
  showRow(index);
}

void AutomaticTestViewController::showRow(long index) {
  const AutomaticTestRow* row = rowAt(index);
  if (!row || !automaticTableView) return;
  if (auto cell = std::dynamic_pointer_cast<AutomaticTestsCell>(
          automaticTableView->cellForRowAtIndexPath({index, 0}))) {
    cell->show(rowName(index), *row);
  }
}

const std::string& AutomaticTestViewController::rowName(long index) const {
  static const std::string none;
  if (!rowNames_ || index < 0 || static_cast<std::size_t>(index) >= rowNames_->size()) return none;
  return (*rowNames_)[static_cast<std::size_t>(index)];
}

void AutomaticTestsCell::show(const std::string& name, const AutomaticTestRow& content) {
  if (!row) return;
  row->autoTestsViewNameLabel->setText(name);
  row->autoTestsViewImage->image = content.image;
  row->autoTestsViewResultLabel->setText(content.result ? content.result->text : "");
  row->autoTestsViewResultLabel->textColor =
      content.result ? content.result->colour : kRowResultColour;
}

// The nib's row fills the cell's width at its own height, from the cell's top.
void AutomaticTestsCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  if (!row) return;
  row->updateConstraintsIfNeeded();
  row->frame = CGRectMake(0, 0, frame.size.width, row->frame.size.height);
  resolveConstraints(*row);
}

// Searches from the end for the last known name. With Battery, USB, an unknown name and the end
// marker, index 3 is skipped as the marker, index 2 is no test, and so only row 1 closes. The list
// is read afresh on each call and must not change during a run.
bool AutomaticTestViewController::isClosingRow(long row) const {
  const std::vector<std::string>& names = sharedViewController()->AutoMaticTest;
  for (std::size_t i = names.size(); i-- > 0;) {
    if (i + 1 == names.size()) continue;  // the end marker
    if (findAutomaticTest(names[i]) != nullptr) return row == static_cast<long>(i);
  }
  return false;
}

void AutomaticTestViewController::setHandBackFlag() const {
  auto shared = sharedAutomaticTestViewController();
  // A single entry is the end marker alone, so no manual test follows.
  if (sharedViewController()->ManualTest.size() == 1) {
    shared->bSkipManualTest = true;
  } else {
    shared->bPerformManualTest = true;
  }
}

void AutomaticTestViewController::handBackIfLastRow(long row) {
  if (!isClosingRow(row)) return;
  setHandBackFlag();
  dismissViewControllerAnimated(true);
}

void AutomaticTestViewController::handBackLater(long row) {
  if (!isClosingRow(row)) return;
  // The flag is set at once and the dismissal follows 2000 ms later, so a set flag does not mean
  // that the screen has gone.
  setHandBackFlag();
  dispatchAfter(milliseconds(kDismissAfterVerdictMs),
                [screen = self()] { screen->dismissViewControllerAnimated(true); });
}

std::shared_ptr<AutomaticTestViewController> sharedAutomaticTestViewController() {
  auto& shared = sharedSlot();
  if (!shared) shared = std::make_shared<AutomaticTestViewController>();
  return shared;
}

// The next access makes a new instance with both flags false; whoever still holds the old one
// keeps it.
void resetSharedAutomaticTestViewControllerForTesting() { sharedSlot().reset(); }

void registerAutomaticTestResources() {
  UIStoryboard::registerScene("Main", kAutomaticTestScene, [] {
    return std::make_shared<AutomaticTestViewController>(AutomaticTestViewController::FromArchive{});
  });
  registerAutomaticTestsViewNib();
  UINib::registerNib(kAutomaticTestsCellNib, makeRowCell);
  for (const AutomaticTestEntry& test : automaticTests()) UIImage::registerAssetName(test.image);
  UIImage::registerAssetName(kUnknownTestImage);
}

}  // namespace dvz
