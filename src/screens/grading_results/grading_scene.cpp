// The scene "gradingStoryboard": the accessories block (three switches) over the grading block
// (four pickers). Every control starts disabled; the screen enables the items on offer.
#include "core/caption_label.h"
#include "core/screen_constants.h"
#include "platform/ui/storyboard.h"
#include "screens/grading_results/grading_vc.h"

namespace dvz {
namespace {

constexpr double kMargin = 20;
constexpr double kHeaderHeight = 30;
constexpr double kSwitchRowHeight = 45;
constexpr double kPickerRowHeight = 60;
// Starting gaps: GradingVC::viewDidLoad lowers them to 10 and 20 on an iPhone 4, through the
// constraints built below.
constexpr double kAccessoriesTop = 30;
constexpr double kGradingTop = 40;


// Makes a block with its title in the top kHeaderHeight points; rows added by the caller start
// below that. The frame matters even though constraints place the block, because loadView reads
// its height back for the height constraint.
std::shared_ptr<UIView> makeBlock(const std::string& header, double width, double height) {
  auto block = std::make_shared<UIView>(CGRectMake(0, 0, width, height));
  block->translatesAutoresizingMaskIntoConstraints = false;
  auto title =
      std::make_shared<UILabel>(CGRectMake(kMargin, 0, width - 2 * kMargin, kHeaderHeight));
  title->font = UIFont::boldSystemFontOfSize(18);
  title->textColor = themeBlue();
  title->setText(header);
  block->addSubview(title);
  return block;
}

// Captions start disabled like their controls; enableGradingItems turns on the captions and
// controls of the items on offer.
std::shared_ptr<UILabel> makeCaption(const std::string& text, CGRect frame) {
  auto caption = std::make_shared<CaptionLabel>(frame);
  caption->setText(text);
  caption->enabled = false;
  return caption;
}

}  // namespace

// Fills the outlets that viewDidLoad dereferences without null checks, so each control must be
// assigned before this returns.
void GradingVC::loadView() {
  UIViewController::loadView();
  const auto root = view();
  root->backgroundColor = UIColor::whiteColor();
  const double width = screenWidth();

  // Header plus three rows: 30 + 3 * 45 = 165 points.
  auto accessories = makeBlock("Accessories", width, kHeaderHeight + 3 * kSwitchRowHeight);
  // Each row carries the addresses of two outlet members, so the loop can create the views and
  // store them in the right members.
  struct SwitchRow {
    const char* caption;
    std::shared_ptr<Switch>* control;
    std::shared_ptr<UILabel>* label;
  };
  const SwitchRow switchRows[] = {
      {"Charger", &chargerSwitch, &chargerLabel},
      {"Earphone", &earphoneSwitch, &earphoneLabel},
      {"Original Packing", &originalPackingSwitch, &OriginalpackingLabel},
  };
  double y = kHeaderHeight;
  for (const SwitchRow& row : switchRows) {
    *row.label = makeCaption(row.caption,
                             CGRectMake(kMargin, y, width - 2 * kMargin - 60, kSwitchRowHeight));
    auto control = std::make_shared<Switch>();
    // The switch is centred in its row, (45 - 31) / 2 = 7 points down, with its right edge at the
    // margin. On a 320-point screen the caption ends at 240 and the switch starts at 249, so they
    // don't overlap.
    control->frame = CGRectMake(width - kMargin - 51, y + (kSwitchRowHeight - 31) / 2, 51, 31);
    control->onTintColor = themeBlue();
    control->enabled = false;
    *row.control = control;
    accessories->addSubview(*row.label);
    accessories->addSubview(control);
    y += kSwitchRowHeight;
  }

  auto grading = makeBlock("Grading", width, kHeaderHeight + 4 * kPickerRowHeight);
  struct PickerRow {
    const char* caption;
    std::shared_ptr<UIPickerView>* control;
    std::shared_ptr<UILabel>* label;
  };
  const PickerRow pickerRows[] = {
      {"Back Cover", &backCoverPickerView, &backcoverLabel},
      {"Body Grade", &bodyGradePickerView, &bodygradeLabel},
      {"Display Grade", &displayGradePickerView, &displaygradeLabel},
      {"Overall Grading", &overallGradingPickerView, &overallGradingLabel},
  };
  // Restarts because row positions are relative to the block that holds them.
  y = kHeaderHeight;
  for (const PickerRow& row : pickerRows) {
    *row.label =
        makeCaption(row.caption, CGRectMake(kMargin, y, width / 2 - kMargin, kPickerRowHeight));
    auto picker = std::make_shared<UIPickerView>();
    // The two halves meet in the middle: at width 320 the caption spans 20 to 160 and the picker
    // 160 to 300.
    picker->frame = CGRectMake(width / 2, y, width / 2 - kMargin, kPickerRowHeight);
    // A picker is blocked through its interaction flag, where a switch uses enabled;
    // enableGradingItems follows the same split.
    picker->userInteractionEnabled = false;
    *row.control = picker;
    grading->addSubview(*row.label);
    grading->addSubview(picker);
    y += kPickerRowHeight;
  }

  root->addSubview(accessories);
  root->addSubview(grading);
  accessoriesTopConstraint = accessories->topAnchor().constraintEqualToAnchor(
      root->safeAreaLayoutGuide().topAnchor(), kAccessoriesTop);
  // Hangs from the bottom of the accessories block, so a change to the upper gap moves both
  // blocks.
  gradingTopConstraint =
      grading->topAnchor().constraintEqualToAnchor(accessories->bottomAnchor(), kGradingTop);
  // With autoresizing translation off, the blocks need explicit sizes here; the frame set in
  // makeBlock supplies the heights.
  NSLayoutConstraint::activateConstraints({
      accessoriesTopConstraint,
      accessories->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
      accessories->widthAnchor().constraintEqualToConstant(width),
      accessories->heightAnchor().constraintEqualToConstant(accessories->frame.height()),
      gradingTopConstraint,
      grading->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
      grading->widthAnchor().constraintEqualToConstant(width),
      grading->heightAnchor().constraintEqualToConstant(grading->frame.height()),
  });
}

void registerGradingScene() {
  UIStoryboard::registerScene("Main", kGradingScene, [] { return std::make_shared<GradingVC>(); });
}

}  // namespace dvz
