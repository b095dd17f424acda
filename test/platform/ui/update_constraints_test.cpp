/*
 * Checks when views update their constraints and in what order, by letting each view write its
 * name to the fixture's log. The tests build small trees, mark views with
 * setNeedsUpdateConstraints, run a pass through layoutIfNeeded, updateConstraintsIfNeeded or the
 * screen's rendering, and compare the log. A pass walks from a superview down into its subviews
 * and updates those still marked; a new view starts out marked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

// A view that writes its name to a shared log when it updates its constraints, then runs
// `onUpdate`.
class ConstraintView : public UIView {
 public:
  ConstraintView(std::string name, Log* log) : name_(std::move(name)), log_(log) {}
  void updateConstraints() override {
    UIView::updateConstraints();
    log_->push_back(name_);
    // Runs after the name is logged, so a callback that changes the tree or the marks cannot alter
    // this view's own place in the log.
    if (onUpdate) onUpdate(*this);
  }
  std::function<void(ConstraintView&)> onUpdate;

 private:
  std::string name_;
  Log* log_;
};

class UIUpdateConstraintsTest : public UITest {
 protected:
  std::shared_ptr<ConstraintView> view(const std::string& name) {
    auto v = std::make_shared<ConstraintView>(name, &log_);
    views_[name] = v;
    return v;
  }
  // root ( a ( a1, a2 ), b )
  std::shared_ptr<ConstraintView> tree() {
    auto root = view("root"), a = view("a");
    root->addSubview(a);
    a->addSubview(view("a1"));
    a->addSubview(view("a2"));
    root->addSubview(view("b"));
    return root;
  }
  // Finds views by name for the step tables and callbacks. It also keeps them alive, and a second
  // view under the same name replaces the first.
  std::map<std::string, std::shared_ptr<ConstraintView>> views_;
};

TEST_F(UIUpdateConstraintsTest, LayoutUpdatesEachViewThatNeedsItOnceSuperviewsFirst) {
  struct Step {
    const char* name;
    std::vector<const char*> marked;  // setNeedsUpdateConstraints on these, in order
    const char* passOn;               // layoutIfNeeded on this one
    Log expected;
  };
  // The steps share one tree, and marks left by one carry into the next. Step four marks b and a1
  // but lays out a, so a1 alone is logged; b stays marked until step five walks from the root.
  const Step steps[] = {
      {"first pass", {}, "root", {"root", "a", "a1", "a2", "b"}},
      {"nothing needed", {}, "root", {}},
      {"marked twice and out of order", {"a2", "root", "a2"}, "root", {"root", "a2"}},
      {"a subtree's pass leaves the rest", {"b", "a1"}, "a", {"a1"}},
      {"the rest comes with the next pass over it", {}, "root", {"b"}},
      {"a leaf on its own", {"a2"}, "a2", {"a2"}},
  };
  auto root = tree();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    for (const char* name : s.marked) views_.at(name)->setNeedsUpdateConstraints();
    // Checked in a second loop, once all marks are set, so a later mark that cleared an earlier
    // one would show.
    for (const char* name : s.marked) EXPECT_TRUE(views_.at(name)->needsUpdateConstraints());
    views_.at(s.passOn)->layoutIfNeeded();
    EXPECT_EQ(takeLog(), s.expected);
    for (const auto& [name, v] : views_) {
      // Views outside the pass may rightly stay marked, as b does after the pass over a, so they
      // are not checked.
      if (v->isDescendantOfView(views_.at(s.passOn).get())) {
        EXPECT_FALSE(v->needsUpdateConstraints()) << name;
      }
    }
  }
}

TEST_F(UIUpdateConstraintsTest, ConstantsSetInTheUpdateShapeTheSamePass) {
  // The superview picks the child's height; the child, updated after it, pins it.
  auto root = view("root"), child = view("child");
  root->frame = CGRectMake(0, 0, 200, 400);
  // Without this the autoresizing mask would bring constraints of its own that compete with the
  // four activated below.
  child->translatesAutoresizingMaskIntoConstraints = false;
  root->addSubview(child);
  double picked = 40;
  NSLayoutConstraintPtr height;
  // Each root update doubles the value: 40 becomes 80 in the first pass and 160 in the second.
  root->onUpdate = [&](ConstraintView&) { picked *= 2; };
  child->onUpdate = [&](ConstraintView& v) {
    // The constraints are made on the first update and kept. Later updates change just the
    // constant, so no duplicates pile up.
    if (!height) {
      height = v.heightAnchor().constraintEqualToConstant(0);
      NSLayoutConstraint::activateConstraints(
          {height, v.topAnchor().constraintEqualToAnchor(root->topAnchor()),
           v.leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
           v.widthAnchor().constraintEqualToConstant(50)});
    }
    height->constant = picked;
  };

  root->layoutIfNeeded();
  EXPECT_EQ(child->frame, CGRectMake(0, 0, 50, 80));
  // Marking the root alone raises picked to 160, but the child does not copy it, so its height
  // stays 80 until it is marked itself.
  root->setNeedsUpdateConstraints();
  root->layoutIfNeeded();
  EXPECT_EQ(child->frame, CGRectMake(0, 0, 50, 80)) << "the child was not asked again";
  // The root is not marked this time, so picked stays 160 and the child takes that value.
  child->setNeedsUpdateConstraints();
  root->layoutIfNeeded();
  EXPECT_EQ(child->frame, CGRectMake(0, 0, 50, 160));
  EXPECT_EQ(takeLog(), (Log{"root", "child", "root", "child"}));
}

TEST_F(UIUpdateConstraintsTest, ViewsAddedOrMarkedDuringTheUpdatesWaitOrJoinByPosition) {
  auto root = tree();
  auto late = view("late"), added = view("added");
  // a adds a view below itself: it is reached later in this pass.
  views_.at("a")->onUpdate = [&](ConstraintView& a) {
    // a updates again in the next pass, and by then the added view has a superview, so it is left
    // where it is.
    if (!added->superview()) a.addSubview(added);
  };
  // a1 marks itself, its superview and a view later in the walk: only that last one is ahead.
  views_.at("a1")->onUpdate = [&](ConstraintView& a1) {
    // a and a1 have had their turn, so their marks wait for the next pass. b was still marked as a
    // new view and lies ahead, so it updates once.
    a1.setNeedsUpdateConstraints();
    views_.at("a")->setNeedsUpdateConstraints();
    views_.at("b")->setNeedsUpdateConstraints();
  };
  root->layoutIfNeeded();
  EXPECT_EQ(takeLog(), (Log{"root", "a", "a1", "a2", "added", "b"}));

  // Without this a1 would mark itself and a again, and the last pass would not be empty.
  views_.at("a1")->onUpdate = nullptr;
  root->addSubview(late);
  root->layoutIfNeeded();
  EXPECT_EQ(takeLog(), (Log{"a", "a1", "late"})) << "the marks left behind, and the new view";
  root->layoutIfNeeded();
  EXPECT_EQ(takeLog(), Log{});
}

TEST_F(UIUpdateConstraintsTest, UpdateWithoutLayoutCountsAsDone) {
  struct Laid : ConstraintView {
    using ConstraintView::ConstraintView;
    void layoutSubviews() override { ++layouts; }
    int layouts = 0;
  };
  // Laid counts layouts instead of performing them, which tells a constraint pass apart from a
  // layout pass.
  auto root = std::make_shared<Laid>("root", &log_);
  root->addSubview(view("child"));
  root->updateConstraintsIfNeeded();
  EXPECT_EQ(takeLog(), (Log{"root", "child"}));
  EXPECT_EQ(root->layouts, 0) << "only the constraints are updated";
  root->updateConstraintsIfNeeded();
  // The constraints are already up to date, so the layout runs once without logging either view
  // again.
  root->layoutIfNeeded();
  EXPECT_EQ(takeLog(), Log{});
  EXPECT_EQ(root->layouts, 1);
}

TEST_F(UIUpdateConstraintsTest, ShownControllerUpdatesItsViewOnceThoughItLaysOutTwice) {
  struct Screen : UIViewController {
    explicit Screen(Log* log) : log_(log) {}
    void loadView() override { setView(std::make_shared<ConstraintView>("screen", log_)); }
    Log* log_;
  };
  auto screen = std::make_shared<Screen>(&log_);
  auto window = std::make_shared<UIWindow>();
  window->setRootViewController(screen);
  window->makeKeyAndVisible();
  queue_.runUntilIdle();
  // The expected log has one entry, so a second update while the window comes up or the queue
  // drains would fail here.
  EXPECT_EQ(takeLog(), Log{"screen"});
  screen->view()->setNeedsUpdateConstraints();
  renderScreen();
  EXPECT_EQ(takeLog(), Log{"screen"}) << "the screen's rendering lays it out";
}

}  // namespace
}  // namespace dvz::uitest
