/*
 * Builds the automatic-tests screen and decides when its run is over. The storyboard's instance
 * lays out its views in loadView; viewDidLoad then adapts them to the device, adds the rows and
 * starts the schedule half a second later. Row i stands for entry i of the shared list, whose last
 * entry is an end marker without a row. Tests finish through one of two hand-back methods, which
 * act only at the closing row: they set a flag on a separate shared instance, then dismiss this
 * screen.
 */
#include "diagnostics/automatic/automatic_test_view_controller.h"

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
constexpr double kStackTop = 30;
constexpr double kStackSpacing = 12;
constexpr double kSideMargin = 20;
constexpr long kDismissAfterVerdictMs = 2000;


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
  // An instance from the plain initialiser stops here and has no title, stack or top constraint,
  // which is why later code checks these for null.
  if (!fromArchive_) return;
  const auto root = view();
  root->backgroundColor = UIColor::whiteColor();

  AutoTitleLabel = std::make_shared<UILabel>();
  AutoTitleLabel->setText("Automatic Tests");
  AutoTitleLabel->textAlignment = NSTextAlignment::Center;
  AutoTitleLabel->textColor = themeBlue();
  AutoTitleLabel->translatesAutoresizingMaskIntoConstraints = false;
  automaticStackView = std::make_shared<UIStackView>();
  automaticStackView->axis = UILayoutConstraintAxis::Vertical;
  automaticStackView->spacing = kStackSpacing;
  automaticStackView->translatesAutoresizingMaskIntoConstraints = false;
  // Both views must be in the root before the constraints are activated, because a constraint
  // needs a common ancestor for its two views.
  root->addSubview(AutoTitleLabel);
  root->addSubview(automaticStackView);

  // Kept in a member so that viewDidLoad can change its constant from 30 to 20 on an iPad.
  automaticStackViewTopConstraint =
      automaticStackView->topAnchor().constraintEqualToAnchor(AutoTitleLabel->bottomAnchor(),
                                                              kStackTop);
  NSLayoutConstraint::activateConstraints({
      AutoTitleLabel->topAnchor().constraintEqualToAnchor(root->safeAreaLayoutGuide().topAnchor(),
                                                          kTitleTop),
      AutoTitleLabel->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), kSideMargin),
      root->trailingAnchor().constraintEqualToAnchor(AutoTitleLabel->trailingAnchor(), kSideMargin),
      AutoTitleLabel->heightAnchor().constraintEqualToConstant(kTitleHeight),
      automaticStackViewTopConstraint,
      automaticStackView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(),
                                                                  kSideMargin),
      root->trailingAnchor().constraintEqualToAnchor(automaticStackView->trailingAnchor(),
                                                     kSideMargin),
  });
}

void AutomaticTestViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  if (AutoTitleLabel) AutoTitleLabel->font = UIFont::boldSystemFontOfSize(titleFontSize());
  const DeviceClass device = deviceClassFor(modelName());
  if (automaticStackView && device == DeviceClass::SmallIPhone) automaticStackView->spacing = 8;
  if (device == DeviceClass::IPad) {
    if (automaticStackView) automaticStackView->spacing = 15;
    if (automaticStackViewTopConstraint) automaticStackViewTopConstraint->constant = 20;
  }
  buildTestRows();
  // The rows must exist before the schedule marks them. With a 900 ms offset, row 0 shows
  // "Running" about 1400 ms after this line.
  dispatchAfter(milliseconds(500), [screen = self()] { screen->scheduleAutomaticTests(); });
}

void AutomaticTestViewController::buildTestRows() {
  // One copy of the list serves every row's image step, so that the rows cost memory in
  // proportion to the list.
  const auto shared =
      std::make_shared<const std::vector<std::string>>(sharedViewController()->AutoMaticTest);
  const std::vector<std::string>& names = *shared;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    auto views = loadNibNamed(kAutomaticTestsViewNib, nullptr);
    auto row = views.empty() ? nullptr : std::dynamic_pointer_cast<AutomaticTestsView>(views[0]);
    if (!row) return;  // the nib belongs to the application, so this does not happen
    // Unknown names get a row too; skipping them would shift the later indices away from the list.
    testView.push_back(row);
    if (automaticStackView) automaticStackView->addArrangedSubview(row);
    row->autoTestsViewNameLabel->setText(names[i]);
    dispatchAsync([screen = self(), index = static_cast<long>(i), shared] {
      screen->setRowImage(index, *shared);
    });
  }
}

std::shared_ptr<AutomaticTestsView> AutomaticTestViewController::rowAt(long index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= testView.size()) return nullptr;
  return testView[static_cast<std::size_t>(index)];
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
    // The FromArchive constructor is what makes loadView build the scene's views.
    return std::make_shared<AutomaticTestViewController>(AutomaticTestViewController::FromArchive{});
  });
  registerAutomaticTestsViewNib();
  // Taken from the table, so a new entry's image is registered without a change here. The fallback
  // image belongs to no entry and is added separately.
  for (const AutomaticTestEntry& test : automaticTests()) UIImage::registerAssetName(test.image);
  UIImage::registerAssetName(kUnknownTestImage);
}

}  // namespace dvz
