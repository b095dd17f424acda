// Mute Switch through the runner: the three model classes (Action Button, switch, none), the page
// following the silent-switch detector's reports, the prompt and its records, and Skip.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "platform/device/device_info.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/silent_switch_detector.h"
#include "platform/media/silent_switch_hardware.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
using Records = std::vector<std::string>;
using Settings = std::vector<std::string>;

// The four writes that a run opens with, in order. The retry test skips exactly this many entries
// to reach the closing ones, so a new setting here moves that offset too.
const Settings kStartSettings = {"checkInterval 0.5", "on", "not paused", "callback"};
// The three writes that end a run, whether it ends at the prompt or by Skip. The callback goes
// first, before the detector is switched off and paused.
const Settings kEndSettings = {"no callback", "off", "paused"};

enum class ModelClass { ActionButton, Switch, None };

// Drives one run of the test in virtual time. A test calls start() first, which sets the zero that
// until() counts from; resetEverything() separates runs within one test.
class MuteSwitchTest : public AudioTestFixture {
 protected:
  // Starts the test on `machine`, whose side has what its class says.
  bool start(const char* machine, ModelClass kind) {
    // Machine and hardware are both set before the launch, and have to agree: the first flag is
    // the switch, the second the Action Button, and None leaves both false.
    currentDeviceInfo().machine = machine;
    simulatedHardware<SilentSwitchHardware>() = {kind == ModelClass::Switch,
                                                 kind == ModelClass::ActionButton, false};
    if (!startManual("M_Mute Switch#G_Overall Grading#")) return false;
    // messages() yields what arrived since it was last called, so reading it here leaves later
    // checks with only the messages that follow the start.
    Messages expected = {"*%Hello#Mute Switch#Running#%*"};
    if (kind == ModelClass::None) expected.push_back("*%Hello#Mute Switch#NA#%*");
    EXPECT_EQ(messages(), expected);
    start_ = nowMs();
    return true;
  }
  // Goes to an absolute time of the run, not by a distance: until(499) and then until(500) moves
  // the clock by 1 ms. A time already passed is a failure, which ends this helper but not the
  // calling test.
  void until(std::int64_t ms) {
    ASSERT_GE(ms, nowMs() - start_);
    advance(ms - (nowMs() - start_));
  }
  bool skipShown() const { return runner->tempUiButton && runner->tempUiButton->superview(); }
  // Copies the log from settingsBefore_ on. That offset must not exceed the log's length, so a
  // test that resets the app takes it after the reset.
  Settings settingsSinceStart() const {
    const Settings& all = SilentSwitchDetector::shared().settingsWritten();
    return Settings(all.begin() + static_cast<std::ptrdiff_t>(settingsBefore_), all.end());
  }
  // Toggles the silent mode as the operator does on this class of model.
  void toggle(ModelClass kind, bool silent) {
    // The Action Button has a single operation that flips the mode, so `silent` is ignored for it
    // and calls must alternate, starting with true. The switch has an operation for each position.
    opAtOnce(kind == ModelClass::ActionButton ? "press action"
                                              : (silent ? "mute on" : "mute off"));
  }

  // Zero point of until(), in the virtual clock's milliseconds. A test that retries has to set it
  // again.
  std::int64_t start_ = 0;
  // Number of log entries to leave out; 0 takes the whole log, which suits a run that follows a
  // reset.
  std::size_t settingsBefore_ = 0;
};

TEST_F(MuteSwitchTest, EachModelClassHasItsPageItsPromptAndItsRecord) {
  struct Case {
    const char* machine;
    ModelClass kind;
    const char* title;
    const char* first;    // the description at the start
    const char* prefix;   // the description's first line once the detector reports
    const char* prompt;   // title / message
    const char* record;   // after "Yes"
  };
  const char* switchPrompt =
      "Mute Switch / Does the device able to toggle between silent and normal mode?";
  const char* actionPrompt =
      "Action Button / Does the Action Button capable of toggling between mute and normal mode?";
  const Case cases[] = {
      {"iPhone16,1", ModelClass::ActionButton, "Action Button", "Press the Action Button.",
       "Press & Hold the Action Button", actionPrompt, "M_Action Button#Pass"},  // 15 Pro
      {"iPhone17,2", ModelClass::ActionButton, "Action Button", "Press the Action Button.",
       "Press & Hold the Action Button", actionPrompt, "M_Action Button#Pass"},  // 16 Pro Max
      {"iPhone15,4", ModelClass::Switch, "Mute Switch", "Toggle the mute switch up/down",
       "Toggle the mute switch up/down", switchPrompt, "M_Mute Switch#Pass"},  // iPhone 15
      {"iPhone15,3", ModelClass::Switch, "Mute Switch", "Toggle the mute switch up/down",
       "Toggle the mute switch up/down", switchPrompt, "M_Mute Switch#Pass"},  // 14 Pro Max
      {"iPad4,4", ModelClass::Switch, "Mute Switch", "Toggle the mute switch up/down",
       "Toggle the mute switch up/down", switchPrompt, "M_Mute Switch#Pass"},  // iPad Mini 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    // Each case launches again in the same test. The checks below compare the whole record list
    // and the whole settings log, so nothing of the previous case may remain.
    resetEverything();
    ASSERT_TRUE(start(c.machine, c.kind));
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(description(), c.first);
    const auto state = imageView("unmute_state");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->frame.size.width, 90);
    EXPECT_EQ(state->frame.size.height, 90);
    EXPECT_TRUE(skipShown());
    EXPECT_EQ(settingsSinceStart(), kStartSettings);

    // The pair 499 and 500 pins the first report to the 0.5 s check interval. Only that report
    // adds the silent-mode line, and on Action Button models it also replaces the first line.
    until(499);
    EXPECT_EQ(description(), c.first);
    until(500);
    EXPECT_EQ(description(), std::string(c.prefix) + "\n\nSilent Mode Off");
    toggle(c.kind, true);
    EXPECT_EQ(description(), std::string(c.prefix) + "\n\nSilent Mode Off")
        << "the page shows what the detector reports, at its next check";
    until(1000);
    EXPECT_EQ(description(), std::string(c.prefix) + "\n\nSilent Mode On");
    EXPECT_TRUE(imageView("mute_state"));
    until(3000);
    // The check due at 3000 has already run when the mode changes, so the next one, at 3500, is
    // the first to see it.
    toggle(c.kind, false);
    until(3500);
    EXPECT_EQ(description(), std::string(c.prefix) + "\n\nSilent Mode Off");
    EXPECT_TRUE(imageView("unmute_state"));

    until(8999);
    EXPECT_TRUE(skipShown());
    until(9000);
    EXPECT_FALSE(skipShown()) << "no Skip in the last second";
    EXPECT_TRUE(SilentSwitchDetector::shared().checking());
    until(9999);
    EXPECT_FALSE(frontAlert());
    until(10000);
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(alertText(), c.prompt);
    EXPECT_FALSE(SilentSwitchDetector::shared().checking());
    const Settings settings = settingsSinceStart();
    // Only the last three writes are compared here; what the detector was told in between is left
    // open.
    EXPECT_EQ(Settings(settings.end() - 3, settings.end()), kEndSettings);
    for (const auto& view : page()->view()->subviews()) {
      EXPECT_FALSE(std::dynamic_pointer_cast<UIImageView>(view)) << "every picture is gone";
    }
    op("tap \"Yes\"");
    // The message to the station keeps the list's name on every model, while the record carries
    // the model's own title, "Action Button" or "Mute Switch".
    EXPECT_EQ(messages(), Messages{"*%Hello#Mute Switch#pass#%*"});
    EXPECT_EQ(records(), Records{c.record});
  }
}

TEST_F(MuteSwitchTest, AModelWithoutTheSwitchReportsNotAvailableAtOnceAndGoesOnTwoSecondsLater) {
  // iPad Air 2, iPad Pro 11 Inch, iPod Touch 7, and the first iPad Air and iPad Mini, which the
  // model table names "iPad Air" and "iPad Mini" while the switch list says "... 1"
  for (const char* machine : {"iPad5,3", "iPad8,1", "iPod9,1", "iPad4,1", "iPad2,5"}) {
    SCOPED_TRACE(machine);
    resetEverything();
    ASSERT_TRUE(start(machine, ModelClass::None));  // "Running", then "NA" at once
    EXPECT_EQ(records(), Records{"M_Mute Switch#NA"});
    EXPECT_EQ(title(), "Mute Switch");
    EXPECT_EQ(description(), "Mute switch is not available in this device.");
    // Holding the view in a local lets the test ask, after the page has closed, whether it was
    // taken out of its parent.
    const auto faded = imageView("unmute_state");
    ASSERT_TRUE(faded);
    EXPECT_EQ(faded->alpha, 0.45);
    EXPECT_FALSE(skipShown());
    // An empty log shows that the detector was never set up for these models, not merely stopped
    // early.
    EXPECT_TRUE(SilentSwitchDetector::shared().settingsWritten().empty());
    until(1999);
    EXPECT_TRUE(pageShown());
    until(2000);
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(faded->superview());
    EXPECT_FALSE(frontAlert());
    EXPECT_EQ(records(), Records{"M_Mute Switch#NA"});
  }
}

TEST_F(MuteSwitchTest, TheActionButtonsNoAndRetryAndItsSkipUnderTheListName) {
  ASSERT_TRUE(start("iPhone16,2", ModelClass::ActionButton));  // iPhone 15 Pro Max
  until(10000);
  op("tap \"No\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Mute Switch#fail#%*"});
  EXPECT_EQ(records(), Records{"M_Action Button#Fail"});

  resetEverything();
  ASSERT_TRUE(start("iPhone16,2", ModelClass::ActionButton));
  until(10000);
  // Taken before the tap, so that the slice holds the second run alone and not the first run's
  // start and end.
  settingsBefore_ = SilentSwitchDetector::shared().settingsWritten().size();
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Mute Switch#Running#%*"});
  // The retried run has its own ten seconds, so the 3000 and 12000 below count from here.
  start_ = nowMs();
  EXPECT_EQ(settingsSinceStart(), kStartSettings);
  EXPECT_EQ(title(), "Action Button");
  until(3000);
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Mute Switch#skip#%*"});
  // Skip records under the list's name even on an Action Button model, unlike Yes and No, which
  // record "Action Button".
  EXPECT_EQ(records(), Records{"M_Mute Switch#Skip"});
  const Settings settings = settingsSinceStart();
  // Four opening writes and three closing ones make seven, so nothing else was set between. The
  // size is asserted first because the slice below starts at offset 4.
  ASSERT_EQ(settings.size(), 7u);
  EXPECT_EQ(Settings(settings.begin() + 4, settings.end()), kEndSettings);
  // The request that would end the run at 10000 must be withdrawn by Skip; left in the queue, it
  // would still fire. Running on to 12000 passes that moment.
  EXPECT_EQ(MainQueue::main().pendingPerformRequests(runner.get(), "endMuteswitchTest"), 0u);
  until(12000);
  EXPECT_FALSE(frontAlert()) << "no prompt after Skip";
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(records(), Records{"M_Mute Switch#Skip"});
}

TEST_F(MuteSwitchTest, AReportHandedOverAsThePromptComesChangesNothing) {
  ASSERT_TRUE(start("iPhone14,5", ModelClass::Switch));  // iPhone 13
  until(9700);
  // 9700 lies between the checks at 9500 and 10000, so the change can first be seen at the very
  // moment the run ends.
  opAtOnce("mute on");  // the check at 10 s sees it, just before the prompt
  until(10000);
  EXPECT_EQ(alertText(),
            "Mute Switch / Does the device able to toggle between silent and normal mode?");
  EXPECT_EQ(description(), "Toggle the mute switch up/down\n\nSilent Mode Off");
  // Five more seconds would hold ten check intervals, enough for a late report to reach the
  // description.
  advance(5000);
  EXPECT_EQ(description(), "Toggle the mute switch up/down\n\nSilent Mode Off");
  EXPECT_EQ(runner->muteSwitchReportsAttempt, 0u);
}

}  // namespace
}  // namespace dvz::apptest
