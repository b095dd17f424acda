/*
 * Checks what a window does with its root controller and how views keep their place in the tree.
 * Showing or replacing a root sends the load, will-appear and layout callbacks at once, while
 * did-appear and did-disappear wait on the main queue, so the tests read the log before and after
 * runUntilIdle. The tests on plain views cover visibility through the superview chain, subview
 * order and ownership.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using UIWindowTest = UITest;

TEST_F(UIWindowTest, RootOfAHiddenWindowLoadsOnlyWhenTheWindowBecomesVisible) {
  auto root = controller("root");
  auto window = std::make_shared<UIWindow>();
  window->setRootViewController(root);
  // isViewLoaded asks without loading, whereas a call to view() here would load the view and spoil
  // the check.
  EXPECT_FALSE(root->isViewLoaded());

  window->makeKeyAndVisible();
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), window);
  EXPECT_EQ(root->view()->superview(), window);
  EXPECT_THAT(takeLog(),
              ElementsAre("root.viewDidLoad", "root.viewWillAppear", "root.viewDidLayoutSubviews"));
  queue_.runUntilIdle();
  EXPECT_THAT(takeLog(), ElementsAre("root.viewDidAppear"));
}

TEST_F(UIWindowTest, ReplacingTheRootOfAVisibleWindowSwapsTheScreens) {
  auto first = controller("first");
  auto second = controller("second");
  auto window = show(first);

  window->setRootViewController(second);
  EXPECT_EQ(window->rootViewController(), second);
  // The old view leaves the window at once, though its did-disappear is still waiting on the
  // queue.
  EXPECT_EQ(first->view()->window(), nullptr);
  EXPECT_EQ(second->view()->superview(), window);
  EXPECT_EQ(second->view()->frame, window->bounds());
  EXPECT_THAT(takeLog(), ElementsAre("first.viewWillDisappear", "second.viewDidLoad",
                                     "second.viewWillAppear", "second.viewDidLayoutSubviews"));
  queue_.runUntilIdle();
  EXPECT_THAT(takeLog(), ElementsAre("first.viewDidDisappear", "second.viewDidAppear"));

  window->setRootViewController(second);  // the same root again: nothing happens
  // The queue is drained before the log is read, so a delayed appearance callback would be caught
  // as well.
  queue_.runUntilIdle();
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(UIWindowTest, VisibilityFollowsHiddenAndAlphaUpTheChain) {
  auto root = controller("root");
  auto window = show(root);
  auto box = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
  auto inner = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
  box->addSubview(inner);
  EXPECT_FALSE(inner->isVisibleInWindow());  // not in a window yet
  root->view()->addSubview(box);
  EXPECT_TRUE(inner->isVisibleInWindow());
  box->hidden = true;
  EXPECT_FALSE(inner->isVisibleInWindow());
  box->hidden = false;
  box->alpha = 0;
  EXPECT_FALSE(inner->isVisibleInWindow());
  // The box is made visible again first, so the window's hidden flag is the one reason left for
  // the last check to be false.
  box->alpha = 0.5;
  window->hidden = true;
  EXPECT_FALSE(inner->isVisibleInWindow());
}

TEST_F(UIWindowTest, SubviewOrderAndRemoval) {
  auto parent = std::make_shared<UIView>();
  auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(),
       c = std::make_shared<UIView>();
  parent->addSubview(a);
  parent->addSubview(b);
  parent->addSubview(c);
  // Subviews are listed back to front. From a, b, c the three moves give b, c, a, then c, b, a,
  // then b, a, c.
  parent->bringSubviewToFront(a);
  EXPECT_THAT(parent->subviews(), ElementsAre(b, c, a));
  parent->sendSubviewToBack(c);
  EXPECT_THAT(parent->subviews(), ElementsAre(c, b, a));
  parent->addSubview(c);  // adding again moves it to the front
  EXPECT_THAT(parent->subviews(), ElementsAre(b, a, c));

  auto other = std::make_shared<UIView>();
  other->addSubview(b);  // moving to another superview takes it from the first
  EXPECT_THAT(parent->subviews(), ElementsAre(a, c));
  EXPECT_EQ(b->superview(), other);
  b->removeFromSuperview();
  EXPECT_EQ(b->superview(), nullptr);
  EXPECT_THAT(other->subviews(), IsEmpty());

  // The local pointer is the one strong reference to temporary. That it dies with a still inside
  // shows that a subview does not own its superview; a itself lives on through the test's own
  // pointer.
  std::weak_ptr<UIView> gone;
  {
    auto temporary = std::make_shared<UIView>();
    temporary->addSubview(a);
    gone = temporary;
  }
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(a->superview(), nullptr);  // the superview went away, the subview forgot it
}

}  // namespace
}  // namespace dvz::uitest
