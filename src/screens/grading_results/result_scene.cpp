// The scene "resultStoryboard": the tab bar with its underlines, the table and the submit button.
#include "core/screen_constants.h"
#include "platform/ui/storyboard.h"
#include "screens/grading_results/result_vc.h"

namespace dvz {
namespace {

constexpr double kTabBarHeight = 50;
constexpr double kUnderlineHeight = 3;
constexpr double kTableTop = 10;
constexpr double kSubmitTop = 20;
constexpr double kSubmitWidth = 150;
constexpr double kSubmitHeight = 45;
// Height kept free under the table: 20 above the button, 45 for it and 20 below, 85 in all.
constexpr double kSubmitRoom = kSubmitTop + kSubmitHeight + 20;


// A selected tab differs from the others in its title colour alone, white against light grey; the
// bar's underlines are made separately in loadView.
std::shared_ptr<UIButton> makeTab(const std::string& title, double width, bool selected) {
  auto tab = UIButton::buttonWithType(UIButtonType::Custom);
  tab->frame = CGRectMake(0, 0, width, kTabBarHeight);
  tab->setTitle(title, UIControlStateNormal);
  tab->setTitleColor(selected ? UIColor::whiteColor() : UIColor::lightGrayColor(),
                     UIControlStateNormal);
  tab->titleLabel()->font = UIFont::systemFontOfSize(17);
  tab->backgroundColor = themeBlue();
  return tab;
}

}  // namespace

// Builds from top to bottom, because each part is anchored to the one before: underlines and table
// to the tab bar, the submit button to the table.
void ResultVC::loadView() {
  UIViewController::loadView();
  const auto root = view();
  root->backgroundColor = UIColor::whiteColor();
  const double width = screenWidth();
  // Used for the tabs and again for the underlines, which keeps them aligned; at width 390 it is
  // 130.
  const double tabWidth = width / 3;

  // Automatic is the tab drawn as selected at the start.
  automaticResultButton = makeTab("Automatic", tabWidth, true);
  manualResultButton = makeTab("Manual", tabWidth, false);
  gradingResultButton = makeTab("Grading", tabWidth, false);
  // This left-to-right order must match the tabs array below, which places the underlines by
  // counting up from the left.
  topStackView = std::make_shared<UIStackView>(std::vector<std::shared_ptr<UIView>>{
      automaticResultButton, manualResultButton, gradingResultButton});
  topStackView->axis = UILayoutConstraintAxis::Horizontal;
  topStackView->backgroundColor = themeBlue();
  topStackView->translatesAutoresizingMaskIntoConstraints = false;
  root->addSubview(topStackView);
  NSLayoutConstraint::activateConstraints({
      topStackView->topAnchor().constraintEqualToAnchor(root->safeAreaLayoutGuide().topAnchor()),
      topStackView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
      topStackView->widthAnchor().constraintEqualToConstant(width),
      topStackView->heightAnchor().constraintEqualToConstant(kTabBarHeight),
  });

  // The buttons belong to this screen, so their handlers hold it weakly to avoid a cycle.
  // shared_from_this also requires the screen to be owned by a shared_ptr already.
  std::weak_ptr<ResultVC> weak = std::static_pointer_cast<ResultVC>(shared_from_this());
  // Ties a button to its handler and to the outlets its underline fills. The last three are
  // addresses of members, written inside the loop.
  struct Tab {
    std::shared_ptr<UIButton> button;
    const char* selector;
    void (ResultVC::*action)(UIButton&);
    std::shared_ptr<UIView>* underline;
    NSLayoutConstraintPtr* height;
    NSLayoutConstraintPtr* top;
  };
  // The button pointers are copied here, so the tabs must have been created by now.
  const Tab tabs[] = {
      {automaticResultButton,
       "automaticResultButtonAction:", &ResultVC::automaticResultButtonAction, &autoBottomview,
       &autoBottomviewHeight, &autoBottomviewTop},
      {manualResultButton, "manualResultButtonAction:", &ResultVC::manualResultButtonAction,
       &manualBottomview, &manualBottomviewHeight, &manualBottomviewTop},
      {gradingResultButton, "gradingResultButtonAction:", &ResultVC::gradingResultButtonAction,
       &gradingBottomview, &gradientBottomviewHeight, &gradientBottomviewTop},
  };
  // Left edge of the next underline: 0, 130 and 260 on a 390-point screen.
  double left = 0;
  for (const Tab& tab : tabs) {
    // The member pointer is copied into the handler, because the tabs array is gone by the time a
    // button is tapped.
    tab.button->addTarget(weak, tab.selector,
                          [weak, action = tab.action](const std::shared_ptr<UIButton>& sender) {
                            // A tap that arrives after the screen is gone is dropped.
                            if (auto screen = weak.lock()) ((*screen).*action)(*sender);
                          });
    auto underline = std::make_shared<UIView>();
    underline->backgroundColor = UIColor::whiteColor();
    underline->translatesAutoresizingMaskIntoConstraints = false;
    // Added after the tab bar, so the white line is drawn over the blue and not hidden beneath it.
    root->addSubview(underline);
    *tab.height = underline->heightAnchor().constraintEqualToConstant(kUnderlineHeight);
    *tab.top = underline->topAnchor().constraintEqualToAnchor(topStackView->bottomAnchor(),
                                                              -kUnderlineHeight);
    // Starting 3 points above the bar's bottom with a height of 3, the underline covers the last
    // strip inside the bar, 47 to 50 from its top.
    NSLayoutConstraint::activateConstraints({
        *tab.height,
        *tab.top,
        underline->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), left),
        underline->widthAnchor().constraintEqualToConstant(tabWidth),
    });
    *tab.underline = underline;
    left += tabWidth;
  }

  tableView = std::make_shared<UITableView>();
  tableView->translatesAutoresizingMaskIntoConstraints = false;
  // Must precede the activation below: the two views of a constraint need a common ancestor by
  // then.
  root->addSubview(tableView);
  tableViewTopConstraint =
      tableView->topAnchor().constraintEqualToAnchor(topStackView->bottomAnchor(), kTableTop);
  tableViewLeadingConstraint =
      tableView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 0);
  // Written from the root to the table, so a positive constant insets the right edge just as it
  // does for the leading constraint.
  tableViewTrailingConstraint =
      root->trailingAnchor().constraintEqualToAnchor(tableView->trailingAnchor(), 0);
  // The bottom edge stops kSubmitRoom above the safe area. If that ends at 766, the table ends at
  // 681 and the button spans 701 to 746.
  NSLayoutConstraint::activateConstraints({
      tableViewTopConstraint,
      tableViewLeadingConstraint,
      tableViewTrailingConstraint,
      tableView->bottomAnchor().constraintEqualToAnchor(root->safeAreaLayoutGuide().bottomAnchor(),
                                                        -kSubmitRoom),
  });

  submitButton = UIButton::buttonWithType(UIButtonType::System);
  submitButton->setTitle("SUBMIT", UIControlStateNormal);
  submitButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  submitButton->titleLabel()->font = UIFont::boldSystemFontOfSize(16.5);
  submitButton->backgroundColor = themeBlue();
  submitButton->layer().cornerRadius = 6;
  submitButton->translatesAutoresizingMaskIntoConstraints = false;
  submitButton->addTarget(weak, "submitButtonAction:", [weak](const std::shared_ptr<UIButton>& s) {
    if (auto screen = weak.lock()) screen->submitButtonAction(*s);
  });
  root->addSubview(submitButton);
  submitButtonTopConstraint =
      submitButton->topAnchor().constraintEqualToAnchor(tableView->bottomAnchor(), kSubmitTop);
  // The button is given no frame, so its place and size come from these constraints.
  NSLayoutConstraint::activateConstraints({
      submitButtonTopConstraint,
      submitButton->centerXAnchor().constraintEqualToAnchor(root->centerXAnchor()),
      submitButton->widthAnchor().constraintEqualToConstant(kSubmitWidth),
      submitButton->heightAnchor().constraintEqualToConstant(kSubmitHeight),
  });
}

void registerResultScene() {
  // make_shared is needed and not just convenient, since loadView calls shared_from_this on the
  // new screen.
  UIStoryboard::registerScene("Main", kResultScene, [] { return std::make_shared<ResultVC>(); });
}

}  // namespace dvz
