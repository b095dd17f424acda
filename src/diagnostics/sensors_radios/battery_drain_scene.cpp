// The scene "batteryDrainStoryboard": the title bar, the Start button in the middle, and the
// block at the bottom with the countdown and the discharge so far.
#include "core/screen_constants.h"
#include "diagnostics/sensors_radios/battery_drain_vc.h"

namespace dvz {
namespace {

// Builds the view tree of the screen in code, with frames worked out from the screen's size, and
// registers the factory that makes the screen. The views own the controls; the screen keeps weak
// outlets to them, which go null once a control leaves the hierarchy, so their users lock them
// first.
constexpr double kTitleHeight = 50;
constexpr double kBottomBlockHeight = 120;
constexpr double kBottomMargin = 60;

std::shared_ptr<UILabel> makeLabel(const std::string& text, double size, CGRect frame) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->font = UIFont::systemFontOfSize(size);
  label->textAlignment = NSTextAlignment::Center;
  return label;
}

}  // namespace

void BatteryDrainVC::loadView() {
  UIViewController::loadView();
  const auto root = view();
  root->backgroundColor = UIColor::whiteColor();
  const double width = screenWidth();
  const double height = screenHeight();
  const double top = root->safeAreaInsets().top;

  auto bar = makeLabel("Battery Drain", 20, CGRectMake(0, top, width, kTitleHeight));
  bar->textColor = UIColor::whiteColor();
  root->addSubview(bar);
  testTitleLabel = bar;

  auto start = UIButton::buttonWithType(UIButtonType::Custom);
  start->setTitle("Start", UIControlStateNormal);
  start->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  start->layer().cornerRadius = 10;
  // Centred: on a 390 by 844 screen the button starts at x 115, y 397.
  start->frame = CGRectMake((width - 160) / 2, (height - 50) / 2, 160, 50);
  // The button keeps this handler, and the view keeps the button; a strong pointer to the screen
  // here would close an ownership cycle.
  std::weak_ptr<BatteryDrainVC> weak = self();
  start->addTarget(weak, "startButtonAction:", [weak](const std::shared_ptr<UIButton>& sender) {
    if (auto screen = weak.lock()) screen->startButtonAction(*sender);
  });
  root->addSubview(start);
  startButton = start;

  auto bottom = std::make_shared<UIStackView>();
  bottom->axis = UILayoutConstraintAxis::Vertical;
  bottom->alignment = UIStackViewAlignment::Center;
  bottom->spacing = 10;
  // At a height of 844 the block starts at y 664 and ends 60 above the lower edge. The spinning
  // box is later pinned to its top.
  bottom->frame = CGRectMake(0, height - kBottomMargin - kBottomBlockHeight, width,
                             kBottomBlockHeight);
  // The countdown has not started yet, so the label reads "00:10:00".
  auto countdown = makeLabel(batteryDrainCountdownText(*time), 40, CGRectMake(0, 0, width, 50));
  auto discharge = makeLabel("0.00%", 24, CGRectMake(0, 0, width, 30));
  bottom->addArrangedSubview(countdown);
  bottom->addArrangedSubview(discharge);
  root->addSubview(bottom);
  bottomStackView = bottom;
  timeLabel = countdown;
  dischargeLabel = discharge;
}

// startBatteryDrainTest looks the screen up by this storyboard name and identifier, so the
// registration must come before it.
void registerBatteryDrainScene() {
  UIStoryboard::registerScene("Main", kBatteryDrainScene,
                              [] { return std::make_shared<BatteryDrainVC>(); });
}

}  // namespace dvz
