/*
 * Checks modal presentation between view controllers, using the names that recording controllers
 * write to the fixture's shared log as their appearance callbacks run. Presenting or dismissing
 * changes the links between controllers and sends the "will" callbacks inside the call. The "did"
 * callbacks and the completion follow later from the task queue, so the tests step the clock and
 * read the log at each stage. Refused calls, stacked controllers, alerts, and a dismissal
 * overtaken by a new presentation are covered as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/alert.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Starts each test with `root` on screen and `page` ready to be presented over it. The members are
// initialised in declaration order, so `root` must stay above `window`, whose initialiser shows
// it.
class UIPresentationTest : public UITest {
 protected:
  std::shared_ptr<RecordingController> root = controller("root");
  std::shared_ptr<RecordingController> page = fullScreen("page");
  std::shared_ptr<UIWindow> window = show(root);
  int completions = 0;
  // The completion writes to the same log as the controllers, so a test can check its place among
  // the callbacks and not just that it ran. The closure holds `this` and may run only while the
  // fixture lives.
  UIViewController::Completion countCompletion() {
    return [this] {
      ++completions;
      log_.push_back("completion");
    };
  }
};

TEST_F(UIPresentationTest, FullScreenPresentationLinksAtOnceAndFinishesAfterTheAnimation) {
  root->presentViewController(page, true, countCompletion());

  // Everything down to the log check is read before the clock moves, so the links, the view's
  // place in the window and its frame must all be set inside the call.
  EXPECT_EQ(root->presentedViewController(), page);
  EXPECT_EQ(page->presentingViewController(), root);
  EXPECT_TRUE(page->view()->isDescendantOfView(window.get()));
  EXPECT_EQ(page->view()->frame, window->bounds());
  // `takeLog` hands over the entries and empties the log, so each later check sees only what
  // happened since.
  EXPECT_THAT(takeLog(), ElementsAre("root.viewWillDisappear", "page.viewDidLoad",
                                     "page.viewWillAppear", "page.viewDidLayoutSubviews"));

  // The division turns the duration's count into the milliseconds that `advanceMs` takes. Stopping
  // one short shows that nothing finishes early, and the next single millisecond must bring all
  // three entries.
  advanceMs(kUITransitionDuration.count() / 1000 - 1);
  EXPECT_THAT(log_, IsEmpty());
  advanceMs(1);
  EXPECT_THAT(takeLog(), ElementsAre("root.viewDidDisappear", "page.viewDidAppear", "completion"));
  EXPECT_EQ(page->appearance(), UIAppearance::Appeared);
  EXPECT_EQ(root->appearance(), UIAppearance::Disappeared);
}

TEST_F(UIPresentationTest, WithoutAnimationTheTransitionEndsInTheNextTask) {
  // Nothing advances the clock here: running the queue is enough to end the transition, but the
  // completion still waits for that run.
  root->presentViewController(page, false, countCompletion());
  EXPECT_EQ(completions, 0);  // never inside the call
  queue_.runUntilIdle();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(page->appearance(), UIAppearance::Appeared);
}

TEST_F(UIPresentationTest, RefusedPresentationsPrintOneLineAndSkipTheCompletion) {
  auto other = fullScreen("other");
  auto offscreen = controller("offscreen");  // never shown: its view is in no window
  // The cases below need `page` to be up already: it makes `root` a busy presenter and `page` a
  // controller that is already presented.
  root->presentViewController(page, false);
  queue_.runUntilIdle();

  struct Case {
    const char* name;
    std::shared_ptr<UIViewController> presenter, presented;
    const char* reason;
  };
  // Each case breaks one rule. In the third, `page` presents nothing itself, so the refusal comes
  // from its being presented already. In the fourth, `root` counts as presented because it is the
  // window's root, though no controller presented it.
  const Case cases[] = {
      {"presenter already presenting", root, other, "which is already presenting <"},
      {"presenter not in a window", offscreen, other, "whose view is not in the window hierarchy"},
      {"controller already presented", page, page, "is already presented"},
      {"window root presented again", page, root, "is already presented"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The console and the log are emptied for each case, so that exactly one line and no callback
    // can be put down to this call.
    Console::clear();
    takeLog();
    c.presenter->presentViewController(c.presented, true, countCompletion());
    // A full second is well past the transition, so a completion or callback that was merely late
    // would show up here.
    advanceMs(1000);
    ASSERT_EQ(Console::lines().size(), 1u);
    EXPECT_THAT(Console::lines()[0], StartsWith("Attempt to present <"));
    EXPECT_THAT(Console::lines()[0], HasSubstr(c.reason));
    EXPECT_EQ(completions, 0);
    EXPECT_THAT(log_, IsEmpty());
  }
  // The refused calls must leave the existing presentation as it was.
  EXPECT_EQ(root->presentedViewController(), page);
  EXPECT_EQ(page->presentedViewController(), nullptr);
}

TEST_F(UIPresentationTest, DismissingAControllerThatIsNotShownRunsItsCompletionAtOnce) {
  auto idle = controller("idle");
  // With nothing to dismiss there is no transition to wait for, so the completion runs inside the
  // call, unlike in the other tests.
  idle->dismissViewControllerAnimated(true, countCompletion());
  EXPECT_EQ(completions, 1);
  root->dismissViewControllerAnimated(true, countCompletion());  // the root, presenting nothing
  EXPECT_EQ(completions, 2);
  EXPECT_THAT(takeLog(), ElementsAre("completion", "completion"));
  // Letting time pass shows that no second completion or late callback was queued.
  advanceMs(1000);
  EXPECT_THAT(log_, IsEmpty());
}

TEST_F(UIPresentationTest, FullScreenDismissalMakesThePresenterAppearAgain) {
  root->presentViewController(page, true);
  // Lets the presentation finish, then its entries are dropped so that the log holds the dismissal
  // alone.
  advanceMs(300);
  takeLog();

  // The page is asked to dismiss itself. Both links and the view's window are gone when the call
  // returns, although the "did" callbacks come only after the 300 ms.
  page->dismissViewControllerAnimated(true, countCompletion());
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(page->presentingViewController(), nullptr);
  EXPECT_EQ(page->view()->window(), nullptr);
  EXPECT_THAT(takeLog(), ElementsAre("page.viewWillDisappear", "root.viewWillAppear",
                                     "root.viewDidLayoutSubviews"));
  advanceMs(299);
  EXPECT_THAT(log_, IsEmpty());
  advanceMs(1);
  EXPECT_THAT(takeLog(), ElementsAre("page.viewDidDisappear", "root.viewDidAppear", "completion"));
}

TEST_F(UIPresentationTest, DismissingOnThePresenterRemovesEverythingAboveIt) {
  auto top = fullScreen("top");
  // Each presentation is run to its end before the next, giving the settled stack root, page, top.
  root->presentViewController(page, false);
  queue_.runUntilIdle();
  page->presentViewController(top, false);
  queue_.runUntilIdle();
  takeLog();

  // Called on the presenter at the bottom, one dismissal clears both links above it and runs a
  // single completion.
  root->dismissViewControllerAnimated(false, countCompletion());
  EXPECT_EQ(root->presentedViewController(), nullptr);
  EXPECT_EQ(page->presentedViewController(), nullptr);
  EXPECT_EQ(top->presentingViewController(), nullptr);
  // The page was already covered by `top`: only the visible controller disappears.
  EXPECT_THAT(takeLog(), ElementsAre("top.viewWillDisappear", "root.viewWillAppear",
                                     "root.viewDidLayoutSubviews"));
  queue_.runUntilIdle();
  EXPECT_THAT(takeLog(), ElementsAre("top.viewDidDisappear", "root.viewDidAppear", "completion"));
}

TEST_F(UIPresentationTest, AnAlertLeavesItsPresenterOnScreen) {
  // An alert does not cover the whole screen, so the controller under it never disappears. The log
  // is not emptied between presenting and dismissing, so the last check covers both.
  auto alert = UIAlertController::alertControllerWithTitle(
      "Live Call", "Are you able to make a call?", UIAlertControllerStyle::Alert);
  root->presentViewController(alert, true);
  advanceMs(300);
  alert->dismissViewControllerAnimated(true, countCompletion());
  advanceMs(300);
  EXPECT_THAT(takeLog(), ElementsAre("completion"));  // no appearance callback on the root
  EXPECT_EQ(root->appearance(), UIAppearance::Appeared);
}

// A manual test ends by dismissing the page and the next one presents it again in the same task.
TEST_F(UIPresentationTest, DismissAndPresentAgainInOneTaskSettlesOnThePage) {
  root->presentViewController(page, true);
  advanceMs(300);
  takeLog();

  // No task runs between these two calls, so the second arrives while the dismissal is still
  // unfinished. It must be accepted all the same, as the links were already cut.
  page->dismissViewControllerAnimated(true, countCompletion());
  root->presentViewController(page, true, countCompletion());
  EXPECT_EQ(root->presentedViewController(), page);
  advanceMs(300);
  // The overtaken dismissal still owes its completion, so both callers are answered.
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(page->appearance(), UIAppearance::Appeared);
  EXPECT_EQ(root->appearance(), UIAppearance::Disappeared);
  // Only the number of each "did" entry is checked. The root never finishes appearing, because the
  // second presentation took over, and the page appears once, not once for each transition begun.
  const Log log = takeLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "root.viewDidAppear"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "page.viewDidAppear"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "root.viewDidDisappear"), 1);
}

TEST_F(UIPresentationTest, APresentedControllerCanPresentInTurn) {
  auto alert = UIAlertController::alertControllerWithTitle("t", "m", UIAlertControllerStyle::Alert);
  root->presentViewController(page, false);
  // The page presents before its own presentation has ended. Its view is in the window by then, so
  // the call is not refused, and the empty console below confirms it.
  page->presentViewController(alert, false, countCompletion());
  queue_.runUntilIdle();
  EXPECT_EQ(alert->presentingViewController(), page);
  EXPECT_EQ(completions, 1);
  EXPECT_THAT(Console::lines(), IsEmpty());
}

}  // namespace
}  // namespace dvz::uitest
