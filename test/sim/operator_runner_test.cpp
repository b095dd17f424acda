/*
 * Runs short operator scripts against a tiny application and records what the runner reports.
 * append() only queues commands; they run in order in queue tasks, and a wait or a sleep holds up
 * those behind it until the screen or the clock lets it end. The runner reports each start, each
 * failure and the moment it runs out of commands through callbacks, which the fixture collects. A
 * failed command does not stop the script, while quit drops whatever is left. The tests advance
 * the clock themselves, often to 1 ms before an event and then onto it, to fix its exact time.
 */
#include "sim/operator_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/driver.h"
#include "platform/ui/render.h"
#include "sim/device_profile.h"
#include "sim_fixture.h"

namespace dvz::simtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class OperatorRunnerTest : public SimTest {
 protected:
  // The members are initialised before this body runs, so the runner is built while no application
  // is up yet.
  OperatorRunnerTest() { launchTinyApp(); }

  std::string running() const {
    // current() is null when no command has begun, even if some are queued.
    const OperatorCommand* c = runner.current();
    return c ? c->text : "(nothing)";
  }

  // The runner's callbacks write to these members, so they are declared before it: they exist when
  // it is built and outlive it.
  std::vector<std::string> failures;
  int idles = 0;
  // Each command as it starts, with the label it sees then.
  std::vector<std::string> starts;
  // The callbacks go by position: a failure, running out of commands, the start of a command.
  OperatorRunner runner{
      OperatorRunner::Events{[this](const OperatorCommand& c, const std::string& why) {
                               failures.push_back(c.source.where() + " " + why);
                             },
                             [this] { ++idles; },
                             [this](const OperatorCommand& c) {
                               starts.push_back(c.text + " sees " + labelText());
                             }}};
};

TEST_F(OperatorRunnerTest, CommandsRunOneAfterAnotherAsTheScreenAndTheClockAllow) {
  runner.append(
      script("wait \"Hello\"\ntap \"Press\"\nwait \"Pressed\" 1000\nsleep 200\n"
             "tap \"Confirm\"\nwait \"Really confirm?\"\ntap \"OK\"\n"));
  EXPECT_EQ(running(), "(nothing)") << "nothing runs inside append()";
  // The first wait finds its text at once and the tap ends as it starts, so the queue comes to
  // rest at the second wait: the label changes 500 ms after the tap.
  queue_.runUntilIdle();
  EXPECT_EQ(running(), "wait \"Pressed\" 1000");
  advanceMs(499);
  EXPECT_EQ(labelText(), "Hello");
  EXPECT_EQ(running(), "wait \"Pressed\" 1000");
  advanceMs(1);
  EXPECT_EQ(labelText(), "Pressed");
  EXPECT_EQ(running(), "sleep 200");
  // The sleep began at 500 ms, when the wait ended, so it lasts until 700 ms; this stops at 699.
  advanceMs(199);
  EXPECT_EQ(running(), "sleep 200");
  // The idle callback belongs to the end of the whole script, not to the pauses between commands.
  EXPECT_EQ(idles, 0);
  // At 700 ms the last three commands run without any more time passing: the tap raises the alert,
  // the wait finds its text there, and OK confirms.
  advanceMs(1);
  EXPECT_EQ(labelText(), "Confirmed");
  EXPECT_FALSE(runner.busy());
  EXPECT_EQ(idles, 1);
  // Every command is announced before it acts, so the console can show what it acts on.
  EXPECT_THAT(starts, ElementsAre("wait \"Hello\" sees Hello", "tap \"Press\" sees Hello",
                                  "wait \"Pressed\" 1000 sees Hello", "sleep 200 sees Pressed",
                                  "tap \"Confirm\" sees Pressed",
                                  "wait \"Really confirm?\" sees Pressed",
                                  "tap \"OK\" sees Pressed"));
  EXPECT_TRUE(failures.empty()) << failures.front();
}

TEST_F(OperatorRunnerTest, AWaitThatTimesOutFailsAtItsExactTimeAndTheNextCommandRuns) {
  runner.append(script("wait \"Never\" 1000\nsleep 10\nwait \"Never either\"\n"));
  // The limit of 1000 ms counts from the start of the wait, here 0 ms.
  advanceMs(999);
  EXPECT_TRUE(failures.empty());
  advanceMs(1);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], StartsWith("test.txt:1 \"Never\" not shown within 1000 ms; the screen "
                                      "shows:\n== simtest.TinyController ==\nHello\n[Press]\n"));
  EXPECT_EQ(running(), "sleep 10");
  // The sleep ends at 1010 ms and the second wait starts then. With the default of 30000 ms it
  // fails at 31010; this stops at 31009.
  advanceMs(10 + 29'999);
  EXPECT_EQ(failures.size(), 1u);
  advanceMs(1);  // the default time is 30 s
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_THAT(failures[1], StartsWith("test.txt:3 \"Never either\" not shown within 30000 ms"));
}

TEST_F(OperatorRunnerTest, AWaitIsWokenByTheScreensChangeAtItsTimeAndLooksAtNothingElse) {
  runner.append(script("wait \"Later\""));
  queue_.runUntilIdle();
  // Counts how often the screen is rendered. A wait that looked again at regular times would raise
  // the count during the idle second below.
  const std::uint64_t renderings = screenRenderings();
  advanceMs(1'000);
  EXPECT_EQ(screenRenderings(), renderings) << "the screen did not change: nothing to look at";
  // Changes the label at 1000 + 3 = 1003 ms, a time at which the runner has no reason of its own
  // to wake.
  dispatchAfter(milliseconds(3), [this] { delegate_->screen->label->setText("Later"); });
  advanceMs(2);
  EXPECT_EQ(running(), "wait \"Later\"");
  advanceMs(1);
  EXPECT_EQ(running(), "(nothing)") << "the change itself ends the wait";
  EXPECT_EQ(nowMs(), 1'003);

  runner.append(script("wait \"Again\""));
  queue_.runUntilIdle();
  delegate_->screen->label->setText("Again");
  // The queue has not run since the label changed, so the wait can only have ended inside this
  // call.
  runner.poll();
  EXPECT_EQ(running(), "(nothing)") << "poll() looks at once";
}

TEST_F(OperatorRunnerTest, ATapFailsClearlyWhenNothingWithThatTitleCanBeTapped) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* line;
    const char* why;
  };
  // A hidden title gets the same answer as one that does not exist. For a disabled button and for
  // one under an alert the message gives the reason in parentheses.
  const Case cases[] = {
      {"no such title", [] {}, "tap \"Nope\"", "nothing titled \"Nope\" can be tapped; the screen"},
      {"hidden", [] {}, "tap \"Hidden\"", "nothing titled \"Hidden\" can be tapped; the screen"},
      {"disabled", [] { findButtonsWithTitle("Press").front()->enabled = false; }, "tap \"Press\"",
       "nothing titled \"Press\" can be tapped (the button is disabled)"},
      {"under an alert", [] { tapButtonWithTitle("Confirm"); }, "tap \"Press\"",
       "nothing titled \"Press\" can be tapped (an alert is in front: only its actions can be "
       "tapped)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new application, because arrange() may leave a disabled button or an
    // open alert behind. The failures are cleared too, so exactly one is expected per case.
    resetPlatform();
    launchTinyApp();
    failures.clear();
    c.arrange();
    runner.append(script(c.line));
    queue_.runUntilIdle();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], StartsWith(std::string("test.txt:1 ") + c.why));
    EXPECT_THAT(failures[0], HasSubstr("== simtest.TinyController ==\nHello\n"));
    EXPECT_EQ(labelText(), "Hello");
  }
}

TEST_F(OperatorRunnerTest, BackgroundAndForegroundDriveTheLifecycleInThePlatformsOrder) {
  runner.append(script("background\nsleep 100\nforeground\nforeground\nbackground\nbackground\n"));
  advanceMs(100);
  EXPECT_THAT(log_, ElementsAre("willResignActive", "didEnterBackground", "willEnterForeground",
                                "didBecomeActive", "willResignActive", "didEnterBackground"));
  EXPECT_THAT(failures, ElementsAre("test.txt:4 the application is not in the background",
                                    "test.txt:6 the application is in the background already"));
}

TEST_F(OperatorRunnerTest, APromptLeftToTheOperatorIsAnsweredByAnswerOrByItsButtons) {
  struct Case {
    const char* line;
    const char* label;
    AVAuthorizationStatus status;
  };
  const Case cases[] = {
      {"answer allow", "Camera granted", AVAuthorizationStatus::Authorized},
      {"answer deny", "Camera denied", AVAuthorizationStatus::Denied},
      {"tap \"Allow\"", "Camera granted", AVAuthorizationStatus::Authorized},
      {"tap \"Don't Allow\"", "Camera denied", AVAuthorizationStatus::Denied},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    resetPlatform();
    // Applied again after each reset and before the launch, so that every case gets a prompt that
    // waits for the operator.
    applyProfile(parseProfile(R"({"permissions": {"camera": {"answer": "operator"}}})", "p.json"));
    launchTinyApp();
    failures.clear();
    runner.append(script(std::string("tap \"Ask camera\"\nwait \"Access the Camera\"\n") +
                         "tap \"Press\"\n" + c.line + "\nwait \"" + c.label + "\" 100\n"));
    // Longer than the script needs. If the last wait ran out, it would add a second failure and
    // break the count below.
    advanceMs(5'000);
    EXPECT_EQ(labelText(), c.label);
    EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo), c.status);
    ASSERT_EQ(failures.size(), 1u) << "the tap on the application under the prompt";
    EXPECT_THAT(failures[0],
                StartsWith("test.txt:3 the permission prompt \u201C"
                           "Devizevivod\u201D Would Like "
                           "to Access the Camera is in front; tap \"Allow\" or \"Don't Allow\""));
  }

  // The prompt of the last case has been answered, so there is nothing left for this command to
  // answer.
  failures.clear();
  runner.append(script("answer allow"));
  queue_.runUntilIdle();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_THAT(failures[0], StartsWith("test.txt:1 no permission prompt is up; the screen shows:"));
}

TEST_F(OperatorRunnerTest, QuitEndsTheApplicationAndNoLaterCommandRuns) {
  runner.append(script("quit\ntap \"Press\"\n"));
  // Queued separately, to show that quit drops the commands of later scripts as well as the rest
  // of its own.
  runner.append(script("tap \"Confirm\""));
  queue_.runUntilIdle();
  EXPECT_THAT(log_, ElementsAre("willTerminate"));
  EXPECT_EQ(UIApplication::sharedApplication().exitStatus(), 0);
  EXPECT_TRUE(runner.stopped());
  EXPECT_FALSE(runner.busy());
  // After quit the runner accepts a script but keeps none of it, and the dropped commands are not
  // reported as failures.
  runner.append(script("tap \"Press\""));
  EXPECT_FALSE(runner.busy());
  EXPECT_TRUE(failures.empty());
}

TEST_F(OperatorRunnerTest, ARunnerThatGoesAwayLeavesNoTimerBehind) {
  int failed = 0;
  {
    // Destroyed at 50 ms, while its wait would time out at 100 ms. A timer left behind would call
    // into a runner that no longer exists and raise the count.
    OperatorRunner shortLived(
        OperatorRunner::Events{[&](const OperatorCommand&, const std::string&) { ++failed; }, {}, {}});
    shortLived.append(script("wait \"Never\" 100\nsleep 100\n"));
    advanceMs(50);
  }
  {
    // Destroyed before the queue runs, so its first command is still to start. Were it to run
    // after all, the label would read "Pressed" within the second below.
    OperatorRunner notStarted;
    notStarted.append(script("tap \"Press\""));
  }
  advanceMs(1'000);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(labelText(), "Hello");
  EXPECT_EQ(queue_.pendingTasks(), 0u);
}

}  // namespace
}  // namespace dvz::simtest
