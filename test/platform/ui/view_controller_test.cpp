/*
 * Checks how a view controller loads its view on demand, describes itself, reads sizes, insets and
 * the system version from the simulated device, and passes touches on. Device values are written
 * through currentDeviceInfo before the call that reads them. The touch test follows the longest
 * path: a hit test in the window picks a view, which either handles the touch, as a button does,
 * or lets it climb the responder chain to the presenting controller.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;

// Counts its load callbacks and keeps the view that viewDidLoad saw, so a test can tell a single
// load from a repeated one.
class LoadingController : public UIViewController {
 public:
  int loads = 0, didLoads = 0;
  std::shared_ptr<UIView> viewSeenInDidLoad;
  void loadView() override {
    ++loads;
    // The view is in place by the time viewDidLoad runs, which is why view() there can return it
    // without another load.
    setView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 10)));
  }
  void viewDidLoad() override {
    ++didLoads;
    viewSeenInDidLoad = view();  // reading the view inside viewDidLoad must not load it again
  }
};

using UIViewControllerTest = UITest;

TEST_F(UIViewControllerTest, ViewLoadsOnceOnFirstAccess) {
  auto c = std::make_shared<LoadingController>();
  EXPECT_FALSE(c->isViewLoaded());
  EXPECT_EQ(c->viewIfLoaded(), nullptr);
  auto first = c->view();
  auto second = c->view();
  EXPECT_TRUE(c->isViewLoaded());
  EXPECT_EQ(first, second);
  EXPECT_EQ(c->viewSeenInDidLoad, first);
  EXPECT_EQ(c->loads, 1);
  EXPECT_EQ(c->didLoads, 1);
  EXPECT_EQ(first->viewController(), c.get());
  EXPECT_EQ(first->nextResponder(), c);
}

TEST_F(UIViewControllerTest, DefaultViewFillsTheScreen) {
  // The size is set before the first call to view(), as the default view takes its frame when it
  // is loaded.
  currentDeviceInfo().screenWidth = 320;
  currentDeviceInfo().screenHeight = 568;
  UIViewController c;
  EXPECT_EQ(c.view()->frame, CGRectMake(0, 0, 320, 568));
}

TEST_F(UIViewControllerTest, ClassNamesComeFromTheType) {
  auto plain = std::make_shared<UIViewController>();
  auto loading = std::make_shared<LoadingController>();
  EXPECT_EQ(plain->description(), "<UIViewController>");
  EXPECT_EQ(loading->className(), "uitest.LoadingController");  // enclosing scopes but dvz
  plain->title = "Page";
  EXPECT_EQ(plain->description(), "<UIViewController \"Page\">");
}

TEST_F(UIViewControllerTest, TopLayoutGuideAndSafeAreaComeFromTheDevice) {
  currentDeviceInfo().topLayoutGuideLength = 20;
  currentDeviceInfo().safeAreaInsets = {44, 0, 34, 0};
  auto c = std::make_shared<UIViewController>();
  auto window = show(c);
  EXPECT_EQ(c->topLayoutGuide().length, 20);
  EXPECT_EQ(c->view()->safeAreaInsets(), (UIEdgeInsets{44, 0, 34, 0}));
  auto child = std::make_shared<UIView>(CGRectMake(0, 30, 100, 100));
  c->view()->addSubview(child);
  // The child begins 30 below the top of the root view, so 44 - 30 = 14 of the top inset reach
  // into it.
  EXPECT_EQ(child->safeAreaInsets().top, 14);  // the part of the inset it overlaps
}

TEST_F(UIViewControllerTest, AutomaticStyleCoversThePresenterOnlyBeforeSystem13) {
  UIViewController c;
  // The presentation style is left as created for the first two checks, so the version alone
  // changes the answer. An explicit FullScreen then covers even on 13.0.
  currentDeviceInfo().systemVersion = "12.4";
  EXPECT_TRUE(c.coversPresenter());
  currentDeviceInfo().systemVersion = "13.0";
  EXPECT_FALSE(c.coversPresenter());
  c.modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  EXPECT_TRUE(c.coversPresenter());
}

TEST_F(UIViewControllerTest, TouchesTravelFromAViewToThePresentingController) {
  struct Catcher : UIViewController {
    int began = 0;
    void touchesBegan_withEvent(const UITouchSet&, const UIEvent*) override { ++began; }
  };
  auto runner = std::make_shared<Catcher>();
  auto page = std::make_shared<UIViewController>();
  page->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  auto window = show(runner);
  runner->presentViewController(page, false);
  auto spot = std::make_shared<UIView>(CGRectMake(10, 10, 50, 50));
  page->view()->addSubview(spot);

  auto hit = window->hitTest({20, 20}, nullptr);
  ASSERT_EQ(hit, spot);
  auto touch = std::make_shared<UITouch>();
  touch->view = hit;
  touch->windowLocation = {20, 20};
  // Window point (20, 20) less the origin of spot, (10, 10), gives (10, 10) in its own
  // coordinates.
  EXPECT_EQ(touch->locationInView(spot.get()), (CGPoint{10, 10}));
  // Neither spot, the page's view nor the page handles the touch, so it climbs to runner, which
  // presented the page.
  hit->touchesBegan_withEvent({touch}, nullptr);
  EXPECT_EQ(runner->began, 1);

  // A button consumes its touches and fires only when the finger lifts inside it.
  auto button = std::make_shared<UIButton>(CGRectMake(100, 100, 100, 40));
  page->view()->addSubview(button);
  int upInside = 0, upOutside = 0;
  button->addTarget({}, "in:", [&](const UIButtonPtr&) { ++upInside; });
  button->addTarget(
      {}, "out:", [&](const UIButtonPtr&) { ++upOutside; }, UIControlEventTouchUpOutside);
  // The button covers x 100 to 200 and y 100 to 140. Both touches start inside it at (150, 120);
  // the first lifts there and counts as inside, the second lifts at (150, 300) and counts as
  // outside.
  for (CGPoint lift : {CGPoint{150, 120}, CGPoint{150, 300}}) {
    auto finger = std::make_shared<UITouch>();
    finger->windowLocation = {150, 120};
    auto target = window->hitTest(finger->windowLocation, nullptr);
    ASSERT_EQ(target, button);
    target->touchesBegan_withEvent({finger}, nullptr);
    EXPECT_TRUE(button->highlighted);
    finger->windowLocation = lift;
    target->touchesEnded_withEvent({finger}, nullptr);
    EXPECT_FALSE(button->highlighted);
  }
  EXPECT_EQ(upInside, 1);
  EXPECT_EQ(upOutside, 1);
  // Still the one touch from spot: the button passed neither of its touches up the chain.
  EXPECT_EQ(runner->began, 1);
}

}  // namespace
}  // namespace dvz::uitest
