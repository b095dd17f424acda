/*
 * Checks that layout constraints turn into the expected frames on a screen of fixed size. A test
 * controller passes its root view to callbacks on load and on layout, and the tests build views
 * and activate constraints there. Showing the controller runs the layout pass, after which the
 * frames are compared with values worked out by hand. The last test leaves out controller and
 * window, lays out a bare view and follows one constraint from creation through activation to
 * removal.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/activity_indicator.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_view.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

// A controller that lays out one subview in viewDidLoad, and optionally more in its layout pass.
class LayoutController : public UIViewController {
 public:
  // Either may be left empty, in which case that step does nothing. Both receive the controller's
  // root view.
  std::function<void(UIView&root)> onLoad, onLayout;
  void viewDidLoad() override {
    if (onLoad) onLoad(*view());
  }
  void viewDidLayoutSubviews() override {
    if (onLayout) onLayout(*view());
  }
};

class UILayoutTest : public UITest {
 protected:
  // Sets the screen before any window is made, since the expected frames are computed from it: 390
  // by 844, with safe area insets of 47 at the top and 34 at the bottom.
  UILayoutTest() {
    currentDeviceInfo().screenWidth = 390;
    currentDeviceInfo().screenHeight = 844;
    currentDeviceInfo().safeAreaInsets = {47, 0, 34, 0};
  }
  // Creates a view of type V that is placed by constraints alone. It is added to the root before
  // it is returned, so constraints between the two have a common ancestor when they are activated.
  template <class V>
  std::shared_ptr<V> pinned(UIView& root) {
    auto v = std::make_shared<V>();
    // Left on, the view's initial frame would count as its position and size and compete with the
    // constraints.
    v->translatesAutoresizingMaskIntoConstraints = false;
    root.addSubview(v);
    return v;
  }
};

TEST_F(UILayoutTest, ConstraintKindsOfTheApplicationResolveToFrames) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<UIView>(UIView& root)> build;
    CGRect expected;
  };
  const Case cases[] = {
      {"centred with a fixed size",
       [&](UIView& root) {
         // x = (390 - 160) / 2 = 115 and y = (844 - 160) / 2 = 342.
         auto logo = pinned<UIImageView>(root);
         NSLayoutConstraint::activateConstraints(
             {logo->centerXAnchor().constraintEqualToAnchor(root.centerXAnchor()),
              logo->centerYAnchor().constraintEqualToAnchor(root.centerYAnchor()),
              logo->widthAnchor().constraintEqualToConstant(160),
              logo->heightAnchor().constraintEqualToConstant(160)});
         return logo;
       },
       CGRectMake(115, 342, 160, 160)},
      {"edges inset from the superview",
       [&](UIView& root) {
         // The trailing constant is negative because offsets count towards the right: the bar runs
         // from 40 to 390 - 40 = 350, which makes it 310 wide. Its top is 844 * 0.825 = 696.3.
         auto bar = pinned<UIProgressView>(root);
         NSLayoutConstraint::activateConstraints(
             {bar->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 40),
              bar->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor(), -40),
              bar->topAnchor().constraintEqualToAnchor(root.topAnchor(), 844 * 82.5 / 100),
              bar->heightAnchor().constraintEqualToConstant(3)});
         return bar;
       },
       CGRectMake(40, 696.3, 310, 3)},
      {"top from the safe area, height from the text",
       [&](UIView& root) {
         // The top is 47 of safe area plus 65 = 112. No height is constrained, so it comes from
         // the text: two lines at size 10 give 24. Zero for numberOfLines lifts the line limit;
         // with a limit of one, the second line would not count.
         auto label = pinned<UILabel>(root);
         label->setText("one\ntwo");
         label->numberOfLines = 0;
         label->font = UIFont::systemFontOfSize(10);
         NSLayoutConstraint::activateConstraints(
             {label->topAnchor().constraintEqualToAnchor(root.safeAreaLayoutGuide().topAnchor(),
                                                         65),
              label->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 5),
              label->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor(), -5)});
         return label;
       },
       CGRectMake(5, 112, 380, 24)},
      {"bottom above the superview's, centred, intrinsic size",
       [&](UIView& root) {
         // The large style supplies the 37 by 37 size, as neither dimension is constrained. The
         // bottom is at 844 - 75 = 769, so y = 769 - 37 = 732, and x = (390 - 37) / 2 = 176.5.
         auto spinner = pinned<UIActivityIndicatorView>(root);
         spinner->activityIndicatorViewStyle = UIActivityIndicatorViewStyle::Large;
         NSLayoutConstraint::activateConstraints(
             {spinner->bottomAnchor().constraintEqualToAnchor(root.bottomAnchor(), -75),
              spinner->centerXAnchor().constraintEqualToAnchor(root.centerXAnchor())});
         return spinner;
       },
       CGRectMake(176.5, 732, 37, 37)},
      {"written from the superview's side",
       [&](UIView& root) {
         // The root is the first item here, so the sign turns round: root top = box top - 20 puts
         // the box at y = 20. The height follows the box's own width, 100 * 0.5 = 50.
         auto box = pinned<UIView>(root);
         NSLayoutConstraint::activateConstraints(
             {root.centerXAnchor().constraintEqualToAnchor(box->centerXAnchor()),
              root.topAnchor().constraintEqualToAnchor(box->topAnchor(), -20),
              box->widthAnchor().constraintEqualToConstant(100),
              box->heightAnchor().constraintEqualToAnchor(box->widthAnchor(), 0.5, 0)});
         return box;
       },
       CGRectMake(145, 20, 100, 50)},
      {"below a sibling, by item and attribute",
       [&](UIView& root) {
         // This view keeps its hand-set frame and serves as a fixed reference. Its bottom is 150,
         // so the other starts at 150 + 8 = 158, and twice its height of 50 gives 100. The width
         // has no second item, so its constant of 30 is the whole value.
         auto above = std::make_shared<UIView>(CGRectMake(0, 100, 390, 50));
         root.addSubview(above);
         auto below = pinned<UIView>(root);
         using A = NSLayoutAttribute;
         NSLayoutConstraint::activateConstraints(
             {NSLayoutConstraint::constraintWithItem(below, A::Top, NSLayoutRelation::Equal, above,
                                                     A::Bottom, 1, 8),
              NSLayoutConstraint::constraintWithItem(below, A::Left, NSLayoutRelation::Equal, above,
                                                     A::Left, 1, 10),
              NSLayoutConstraint::constraintWithItem(below, A::Width, NSLayoutRelation::Equal,
                                                     nullptr, A::NotAnAttribute, 1, 30),
              NSLayoutConstraint::constraintWithItem(below, A::Height, NSLayoutRelation::Equal,
                                                     above, A::Height, 2, 0)});
         return below;
       },
       CGRectMake(10, 158, 30, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto screen = std::make_shared<LayoutController>();
    std::shared_ptr<UIView> subject;
    // Building is put off until the view loads, because the root view the constraints refer to is
    // handed over only then.
    screen->onLoad = [&](UIView& root) { subject = c.build(root); };
    auto window = show(screen);  // appearing runs the layout pass
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->frame, c.expected) << describeViewTree(screen->view());
  }
}

TEST_F(UILayoutTest, ConstraintsAddedInTheLayoutCallbackTakeEffectInTheSamePass) {
  auto screen = std::make_shared<LayoutController>();
  auto info = std::make_shared<UILabel>();
  info->translatesAutoresizingMaskIntoConstraints = false;
  screen->onLoad = [&](UIView& root) { root.addSubview(info); };
  screen->onLayout = [&](UIView& root) {
    // The callback can run more than once, and without this check each run would add another set
    // of constraints.
    if (!info->constraints().empty()) return;
    info->topAnchor().constraintEqualToAnchor(root.topAnchor(), 47 + 65)->setActive(true);
    info->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 5)->setActive(true);
    info->trailingAnchor().constraintEqualToAnchor(root.trailingAnchor(), -5)->setActive(true);
  };
  auto window = show(screen);
  // y = 47 + 65 = 112. These constraints did not exist when the pass began, so it has to resolve
  // layout again after the callback.
  EXPECT_EQ(info->frame.origin, (CGPoint{5, 112}));
  EXPECT_EQ(info->frame.size.width, 380);
}

TEST_F(UILayoutTest, ConstraintsAreRecordedAndDeactivatable) {
  auto root = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));
  auto child = std::make_shared<UIView>(CGRectMake(1, 2, 3, 4));
  root->addSubview(child);
  auto c = child->leadingAnchor().constraintEqualToAnchor(
      root->safeAreaLayoutGuide().leadingAnchor(), 5);
  // A constraint starts out inactive, and the views do not list it until it is activated.
  EXPECT_FALSE(c->isActive());
  EXPECT_TRUE(child->constraints().empty());
  c->setActive(true);
  EXPECT_EQ(c->firstItem(), child);
  // The second item is the view that owns the safe area, not the guide; a separate flag records
  // that the guide was meant.
  EXPECT_EQ(c->secondItem(), root);
  EXPECT_EQ(c->firstAttribute(), NSLayoutAttribute::Leading);
  EXPECT_TRUE(c->secondItemIsSafeArea());
  EXPECT_EQ(c->relation(), NSLayoutRelation::Equal);
  EXPECT_EQ(c->description(), "UIView.leading == UIView.safeArea.leading + 5");
  // One constraint appears in the lists of both views it connects.
  EXPECT_EQ(child->constraints().size(), 1u);
  EXPECT_EQ(root->constraints().size(), 1u);
  root->layoutIfNeeded();
  // Only x is constrained and moves from 1 to 5; the other three values stay as the frame gave
  // them.
  EXPECT_EQ(child->frame, CGRectMake(5, 2, 3, 4));

  c->setActive(false);
  // The frame is put back by hand so that another layout pass would show any remaining effect: x
  // would jump to 5 again.
  child->frame = CGRectMake(1, 2, 3, 4);
  root->layoutIfNeeded();
  EXPECT_EQ(child->frame, CGRectMake(1, 2, 3, 4));
  EXPECT_TRUE(root->constraints().empty());
}

}  // namespace
}  // namespace dvz::uitest
