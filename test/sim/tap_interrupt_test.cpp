// `tap` on buttons that share a caption or show only an image, and `interrupt`, through the
// operator runner on the tiny application.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/driver.h"
#include "platform/ui/layout.h"
#include "platform/ui/render.h"
#include "sim/operator_runner.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The tiny application is launched, settled and its log emptied before a test begins, so log_ and
// failures hold what the test's own commands cause.
class OperatorCommandsTest : public SimTest {
 protected:
  OperatorCommandsTest() { launchTinyApp(); }

  // Runs `lines` to their end on the virtual clock.
  void run(const std::string& lines) {
    // Each call parses its text afresh, so line numbers start again at 1 and a single failing line
    // is reported as test.txt:1.
    runner.append(script(lines));
    queue_.runUntilIdle();
  }

  std::vector<std::string> failures;
  OperatorRunner runner{
      OperatorRunner::Events{[this](const OperatorCommand& c, const std::string& why) {
                               failures.push_back(c.source.where() + " " + why);
                             },
                             {},
                             {}}};
};

// Beside the tiny screen's own buttons: three "Yes" laid out so that their painting order is not
// their reading order, two buttons showing only the image "NFC_icon" (the lower one disabled),
// and a button with both a title and an image.
class TapTest : public OperatorCommandsTest {
 protected:
  // The three "Yes" are painted in the order added: right, left, above. Read from the top and then
  // from the left they are above (y 450), left (y 500, x 20), right (y 500, x 200).
  TapTest() {
    add("Yes right", "Yes", nullptr, 200, 500);
    add("Yes left", "Yes", nullptr, 20, 500);
    add("Yes above", "Yes", nullptr, 20, 450);
    add("NFC", "", "NFC_icon", 20, 560);
    add("NFC disabled", "", "NFC_icon", 20, 620)->enabled = false;
    add("Scan", "Scan", "scan_icon", 20, 680);
  }

  // `name` goes into `tapped` when the button fires; it differs from the title because three
  // buttons share "Yes". An empty title or a null image leaves that part unset.
  std::shared_ptr<UIButton> add(const std::string& name, const std::string& title,
                                const char* image, double x, double y) {
    auto button = UIButton::buttonWithType(UIButtonType::System);
    button->frame = CGRectMake(x, y, 150, 45);
    if (!title.empty()) button->setTitle(title, UIControlStateNormal);
    if (image) button->setImage(std::make_shared<UIImage>(image), UIControlStateNormal);
    button->addTarget({}, "tap:", [this, name](const UIButtonPtr&) { tapped.push_back(name); });
    delegate_->screen->view()->addSubview(button);
    return button;
  }

  // Runs one `tap` line: either `expected` was tapped, or nothing was and the tap failed with
  // `why`.
  void expectTap(const std::string& line, const char* expected, const char* why) {
    tapped.clear();
    failures.clear();
    run(line);
    if (expected) {
      EXPECT_THAT(failures, IsEmpty());
      EXPECT_THAT(tapped, ElementsAre(expected));
      return;
    }
    EXPECT_THAT(tapped, IsEmpty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], StartsWith(std::string("test.txt:1 ") + why + "; the screen shows:"));
  }

  std::vector<std::string> tapped;
};

// Just one of `tapped` and `why` is set; `why` is the reason up to the screen listing that follows
// it.
struct TapCase {
  const char* line;
  const char* tapped;  // nullptr: the tap fails with `why`
  const char* why;
};

TEST_F(TapTest, TheScreenListsEveryButtonByWhatItShows) {
  // A button with both a title and an image is listed by its title, one with an image alone as
  // "[image NAME]".
  const std::string screen = renderScreen();
  EXPECT_NE(screen.find("[Yes]\n[Yes]\n[Yes]\n[image NFC_icon]\n[image NFC_icon] (disabled)\n"
                        "[Scan]\n"),
            std::string::npos)
      << screen;
}

TEST_F(TapTest, ATapTakesATitleOrAnImagesNameAndTheNthInReadingOrder) {
  // A number counts the disabled buttons too, so "NFC_icon" 2 finds the lower one and fails, while
  // a tap without a number passes over it. An image's name counts just where no title is shown,
  // hence the failure for "scan_icon".
  const TapCase cases[] = {
      {"tap \"Yes\" 1", "Yes above", nullptr},
      {"tap \"Yes\" 2", "Yes left", nullptr},
      {"tap \"Yes\" 3", "Yes right", nullptr},
      {"tap \"Yes\"", "Yes above", nullptr},  // without a number: the front-most
      {"tap \"Yes\" 4", nullptr, "there is no button number 4 showing \"Yes\" (there are 3)"},
      {"tap \"NFC_icon\"", "NFC", nullptr},  // the disabled one, painted later, is passed over
      {"tap \"NFC_icon\" 1", "NFC", nullptr},
      {"tap \"NFC_icon\" 2", nullptr, "the button number 2 showing \"NFC_icon\" is disabled"},
      {"tap \"image NFC_icon\"", nullptr, "nothing titled \"image NFC_icon\" can be tapped"},
      {"tap \"Scan\"", "Scan", nullptr},
      {"tap \"scan_icon\"", nullptr, "nothing titled \"scan_icon\" can be tapped"},
      {"tap \"Nope\" 1", nullptr, "nothing titled \"Nope\" can be tapped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    expectTap(c.line, c.tapped, c.why);
  }
}

TEST_F(TapTest, TheOrderIsTheLaidOutOneAsTheScreenShowsIt) {
  // Constraints move the right-hand "Yes" above the others: it becomes the first.
  auto right = findButtonsShowing("Yes").front();
  auto& root = *delegate_->screen->view();
  // Otherwise the frame would be turned into constraints of its own, at odds with the ones below.
  right->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints(
      {right->topAnchor().constraintEqualToAnchor(root.topAnchor(), 400),
       right->leadingAnchor().constraintEqualToAnchor(root.leadingAnchor(), 200),
       right->widthAnchor().constraintEqualToConstant(150),
       right->heightAnchor().constraintEqualToConstant(45)});
  // Activating constraints leaves the frame alone until layout. The tap has to lay the screen out
  // before it counts: at y 400 this button comes before "Yes above" at 450, while by its old frame
  // it would be the third.
  EXPECT_EQ(right->frame.origin.y, 500) << "not laid out yet";
  expectTap("tap \"Yes\" 1", "Yes right", nullptr);
}

TEST_F(TapTest, AnAlertsActionsAreCountedInTheirOrderAndNothingUnderTheAlertIsReached) {
  auto alert =
      UIAlertController::alertControllerWithTitle("Which?", "", UIAlertControllerStyle::Alert);
  for (const char* name : {"first OK", "second OK", "third OK"}) {
    auto action = UIAlertAction::actionWithTitle(
        "OK", UIAlertActionStyle::Default,
        [this, name](const UIAlertActionPtr&) { tapped.push_back(name); });
    action->enabled = std::string(name) != "third OK";
    alert->addAction(action);
  }
  const TapCase cases[] = {
      {"tap \"OK\" 2", "second OK", nullptr},
      {"tap \"OK\"", "first OK", nullptr},
      {"tap \"OK\" 3", nullptr, "the action number 3 showing \"OK\" is disabled"},
      {"tap \"OK\" 4", nullptr, "there is no action number 4 showing \"OK\" (there are 3)"},
      {"tap \"Yes\" 1", nullptr,
       "nothing titled \"Yes\" can be tapped (an alert is in front: only its actions can be "
       "tapped)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A tapped action takes the alert down and a failed tap leaves it up, so it is presented again
    // just when it is gone.
    if (!topAlert()) {
      delegate_->screen->presentViewController(alert, false);
      queue_.runUntilIdle();
    }
    expectTap(c.line, c.tapped, c.why);
    EXPECT_EQ(topAlert(), c.tapped ? nullptr : alert);
  }
}

TEST_F(OperatorCommandsTest, AnInterruptResignsActiveAndBecomesActiveAgainWithoutTheBackground) {
  struct Case {
    const char* line;
    std::int64_t lengthMs;
  };
  const Case cases[] = {{"interrupt 1500", 1500}, {"interrupt", 2000}, {"interrupt 0", 0}};
  UIApplication& app = UIApplication::sharedApplication();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    log_.clear();
    // The case before left "Pressed" here, which would satisfy the last check without a tap.
    delegate_->screen->label->setText("Hello");
    runner.append(script(std::string(c.line) + "\ntap \"Press\"\n"));
    // Runs what is due now without moving the clock. An interruption of 0 ms begins and ends
    // within it, so the checks in between are for the longer ones.
    advanceMs(0);
    if (c.lengthMs > 0) {
      EXPECT_THAT(log_, ElementsAre("willResignActive"));
      advanceMs(c.lengthMs - 1);
      EXPECT_EQ(app.applicationState(), UIApplicationState::Inactive);
      EXPECT_EQ(runner.current()->text, c.line) << "the next command waits for the alert to go";
      advanceMs(1);
    }
    EXPECT_THAT(log_, ElementsAre("willResignActive", "didBecomeActive"));
    EXPECT_EQ(app.applicationState(), UIApplicationState::Active);
    // The tap ran as the interruption ended; its label change comes 500 ms later.
    advanceMs(500);
    EXPECT_EQ(labelText(), "Pressed") << "the tap after it ran";
    EXPECT_FALSE(runner.busy());
    EXPECT_THAT(failures, IsEmpty());
  }
}

TEST_F(OperatorCommandsTest, AnInterruptNeedsAnActiveApplication) {
  // The second line fails in the background, adds nothing to the log and does not stop the lines
  // after it.
  run("background\ninterrupt 100\nforeground\ninterrupt 100\n");
  advanceMs(100);
  EXPECT_THAT(log_, ElementsAre("willResignActive", "didEnterBackground", "willEnterForeground",
                                "didBecomeActive", "willResignActive", "didBecomeActive"));
  EXPECT_THAT(failures, ElementsAre("test.txt:2 the application is not active"));

  // Takes the application back to the state before launch; the same runner then gives a different
  // reason.
  resetPlatform();
  failures.clear();
  run("interrupt 100");
  EXPECT_THAT(failures, ElementsAre("test.txt:1 the application has not been launched"));
}

}  // namespace
}  // namespace dvz::simtest
