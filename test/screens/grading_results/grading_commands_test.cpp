/*
 * Runs the grading commands as typed lines and checks what they do to the grading and results
 * screens. The helper run finds a command by its first word, parses the remaining words and starts
 * it on the screen in front. A command can end, be refused with a reason and a picture of the
 * current screen, or throw SimError for bad arguments. The tests then read the controls
 * themselves, to confirm that a command acted or that a refused one left them alone.
 */
#include "sim/grading_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grading_results_fixture.h"
#include "sim/sim_error.h"
#include "support/step_outcome.h"

namespace dvz::apptest {
namespace {

using ::testing::HasSubstr;

using Outcome = StepOutcome;

// Parses one line with the grading commands and runs it on the front screen.
Outcome run(const std::string& line) {
  // The line needs at least one word, because front() is read without a check for an empty list.
  std::vector<CommandToken> tokens = tokenizeCommandLine(line);
  const std::string name = tokens.front().text;
  // CommandArgs takes the arguments alone, so the command's name is dropped first.
  tokens.erase(tokens.begin());
  Outcome outcome;
  for (const CommandDefinition& command : gradingCommands()) {
    if (command.name != name) continue;
    // The queue is not run here, so the caller sees the outcome just as start left it.
    command.parse(CommandArgs(command, tokens))->start(outcome);
    return outcome;
  }
  // An unknown name fails the test without stopping it, and the caller gets an untouched outcome.
  ADD_FAILURE() << "no command " << name;
  return outcome;
}

using GradingCommandsTest = GradingResultsTest;

TEST_F(GradingCommandsTest, TheOperatorWorksTheControlInTheRowOfACaption) {
  auto screen = presentGrading({"Charger", "Body Grade", "Overall Grading"});
  EXPECT_TRUE(run("switch \"Charger\" on").ended);
  EXPECT_TRUE(screen->chargerSwitch->isOn());
  EXPECT_TRUE(run("pick \"Body Grade\" C").ended);
  // Rows count from zero, with A+ at 0, A at 1 and C at 3.
  EXPECT_EQ(screen->bodyGradePickerView->selectedRowInComponent(0), 3);
  EXPECT_TRUE(run("pick \"Overall Grading\" \"A+\"").ended);
  EXPECT_EQ(screen->overallGradingPickerView->selectedRowInComponent(0), 0);
  // No command touched the back cover, so it keeps its preselected row.
  EXPECT_EQ(screen->backCoverPickerView->selectedRowInComponent(0), 1);

  struct Case {
    const char* line;
    const char* why;
  };
  // These lines are well formed but cannot be carried out here. The list offers Charger, Body
  // Grade and Overall Grading, so Earphone and Back Cover are on the screen but disabled, and
  // Warranty has no caption at all.
  const Case refusals[] = {
      {"switch \"Earphone\" on", "the switch beside \"Earphone\" is disabled"},
      {"pick \"Back Cover\" A", "the picker beside \"Back Cover\" takes no touches"},
      {"pick \"Body Grade\" D", "the picker beside \"Body Grade\" has no row \"D\""},
      {"switch \"Body Grade\" on", "no switch is beside \"Body Grade\""},
      {"switch \"Warranty\" off", "no caption \"Warranty\" is on the screen"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.line);
    const Outcome outcome = run(c.line);
    EXPECT_FALSE(outcome.ended);
    // An assertion rather than an expectation, since the lines below dereference the failure.
    ASSERT_TRUE(outcome.failure);
    EXPECT_THAT(*outcome.failure, HasSubstr(c.why));
    EXPECT_THAT(*outcome.failure, HasSubstr("(picker A)"));  // the screen as it is
  }
  EXPECT_FALSE(screen->earphoneSwitch->isOn());

  // These fail in their arguments, not on the screen: a state that is neither on nor off, a
  // missing grade and an unknown direction.
  EXPECT_THROW(run("switch \"Charger\" maybe"), SimError);
  EXPECT_THROW(run("pick \"Body Grade\""), SimError);
  EXPECT_THROW(run("swipe sideways"), SimError);
}

TEST_F(GradingCommandsTest, ASwipeMovesTheResultTabs) {
  auto screen = presentResults({"M_GPS#Pass"});
  EXPECT_TRUE(run("swipe left").ended);
  EXPECT_TRUE(screen->manualButtonPressed);
  EXPECT_TRUE(run("swipe down").ended);
  EXPECT_TRUE(run("swipe right").ended);
  EXPECT_TRUE(screen->automaticButtonPressed);
}

TEST_F(GradingCommandsTest, ASwipeIsRefusedWithItsReasonUnderAnAlertOrWithoutAScreen) {
  auto screen = presentResults({"M_GPS#Pass"});
  auto alert = UIAlertController::alertControllerWithTitle("Invalid Grading", "",
                                                           UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle("Ok", UIAlertActionStyle::Default, nullptr));
  screen->presentViewController(alert, false);
  queue_.runUntilIdle();
  // Cleared once the alert has settled, so the search below covers just what the refused swipe
  // printed.
  Console::clear();
  const Outcome underAlert = run("swipe left");
  EXPECT_FALSE(underAlert.ended);
  ASSERT_TRUE(underAlert.failure);
  EXPECT_THAT(*underAlert.failure, HasSubstr("an alert is in front"));
  EXPECT_THAT(*underAlert.failure, HasSubstr("Invalid Grading"));  // the screen as it is
  // The screen under the alert heard nothing.
  EXPECT_TRUE(screen->automaticButtonPressed);
  EXPECT_FALSE(Console::contains("You tapped left"));

  // Without a key window there is no front screen to swipe on, and the reason differs from the
  // alert's.
  UIApplication::sharedApplication().setKeyWindow(nullptr);
  const Outcome noScreen = run("swipe right");
  EXPECT_FALSE(noScreen.ended);
  ASSERT_TRUE(noScreen.failure);
  EXPECT_THAT(*noScreen.failure, HasSubstr("no screen is shown"));
}

}  // namespace
}  // namespace dvz::apptest
