// The manual chain: "Manual Tests", the dispatcher, its end at the marker and the bottom Skip.
#include "runner_dispatch_fixture.h"
#include "core/view_controller.h"
#include "core/main_skip_button.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Names = std::vector<std::string>;

class RunnerDispatchTest : public RunnerTest {
 protected:
  // Earpiece asks its Yes/No/Retry question on the page; Loud Speaker offers its per-test Skip.
  void standInEarpieceAndLoudSpeaker() {
    standIn("Earpiece", [](ViewController& r) {
      showPage(r, "Earpiece");
      // Presented from the page and not from the runner, because the page is already what the
      // runner presents.
      r.ManualViewController->presentViewController(
          r.makeVerdictAlert("Earpiece", "Did you hear the sound?", "Earpiece"), true);
    });
    standIn("Loud Speaker", [](ViewController& r) {
      showPage(r, "Loud Speaker");
      auto icon = r.makeIconButton("speaker");
      auto skip = r.makeMainSkipButton(icon, "Loud Speaker");
      r.ManualViewController->view()->addSubview(skip);
      // The runner keeps the button here so that the chain can hide it and take it off the page
      // once the test is over.
      r.tempUiButton = skip;
    });
  }
};

TEST_F(RunnerDispatchTest, ChainRunsRetriesRecordsAndStopsAtAnUnknownName) {
  standInEarpieceAndLoudSpeaker();
  startRun("M_Earpiece#M_Loud Speaker#M_Bogus#M_Earpiece#G_Charger#");
  auto station = connectStation();
  ASSERT_TRUE(station);

  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  EXPECT_TRUE(runner->Infolabel->hidden);
  EXPECT_TRUE(runner->Manualbutton->hidden);
  EXPECT_EQ(runner->LogoImageView->superview(), nullptr);
  // Each call to received gives the messages since the previous one, so the lists below hold just
  // what the last tap caused.
  EXPECT_THAT(received(*station), ElementsAre("*%Hello#Earpiece#Running#%*"));
  auto alert = topAlert();
  ASSERT_TRUE(alert);
  std::vector<std::string> actions;
  for (const auto& action : alert->actions()) {
    // UIKit sets a Cancel button apart from the others, so a shared Default style keeps the order
    // Yes, No, Retry.
    EXPECT_EQ(action->style(), UIAlertActionStyle::Default);
    actions.push_back(action->title());
  }
  EXPECT_THAT(actions, ElementsAre("Yes", "No", "Retry"));

  ASSERT_TRUE(tapButtonWithTitle("Retry"));
  EXPECT_THAT(received(*station), ElementsAre("*%Hello#Earpiece#Running#%*"));
  EXPECT_THAT(runner->TestResult, IsEmpty());
  EXPECT_TRUE(runner->bRetap);
  // Both starts saw index 0. The index moves on after a row's start returns, so Retry has to step
  // it back to run the same row again.
  EXPECT_EQ(indxAtStart["Earpiece"], (std::vector<std::int64_t>{0, 0}));

  ASSERT_TRUE(tapButtonWithTitle("Yes"));
  EXPECT_THAT(received(*station),
              ElementsAre("*%Hello#Earpiece#pass#%*", "*%Hello#Loud Speaker#Running#%*"));
  EXPECT_EQ(runner->TestResult, (Names{"M_Earpiece#Pass"}));

  // Held in a local pointer, so the button can still be examined after the chain has taken it off
  // the page.
  auto skip = std::dynamic_pointer_cast<ViewController::MyMainSkipButton>(runner->tempUiButton);
  ASSERT_TRUE(skip);
  ASSERT_TRUE(tapButtonWithTitle("Skip"));
  EXPECT_TRUE(skip->hidden);
  EXPECT_EQ(skip->superview(), nullptr);
  EXPECT_TRUE(skip->button->hidden);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->TestResult, (Names{"M_Earpiece#Pass", "M_Loud Speaker#Skip"}));
  // "Bogus" sends nothing and starts nothing: the chain stops there for good.
  EXPECT_THAT(received(*station), ElementsAre("*%Hello#Loud Speaker#Skip#%*"));
  // Rows 0 and 1 ran and "Bogus" at row 2 was used up without a match, which leaves the index at
  // 3. The second Earpiece at row 3 is not reached, so its two starts are the first one and the
  // retry.
  EXPECT_EQ(runner->indx, 3);
  EXPECT_EQ(starts["Earpiece"], 2);
  EXPECT_EQ(starts["Loud Speaker"], 1);
  // Five more seconds show that no delayed step revives the chain or opens grading.
  advanceMs(5000);
  EXPECT_THAT(gradingScreens, IsEmpty());
  EXPECT_THAT(received(*station), IsEmpty());
}

TEST_F(RunnerDispatchTest, MarkerClosesThePageAndHandsTheRecordsToGrading) {
  standInEarpieceAndLoudSpeaker();
  startRun("M_Loud Speaker#M_Earpiece#G_Charger#");
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  ASSERT_TRUE(tapButtonWithTitle("Skip"));
  EXPECT_TRUE(pageShown());  // Earpiece shows it again
  ASSERT_TRUE(tapButtonWithTitle("No"));

  // Read once for the whole run, so this also checks the order: a row's verdict goes out before
  // the next row's Running message.
  EXPECT_THAT(received(*station),
              ElementsAre("*%Hello#Loud Speaker#Running#%*", "*%Hello#Loud Speaker#Skip#%*",
                          "*%Hello#Earpiece#Running#%*", "*%Hello#Earpiece#fail#%*"));
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->titlelabelTest->text(), "");
  EXPECT_EQ(runner->discriptionLabel->text(), "");
  EXPECT_EQ(runner->titlelabelTest->superview(), nullptr);
  EXPECT_EQ(runner->discriptionLabel->superview(), nullptr);
  ASSERT_EQ(gradingScreens.size(), 1u);
  EXPECT_EQ(runner->presentedViewController(), gradingScreens.front());
  EXPECT_EQ(sharedViewController()->TestResult, (Names{"M_Loud Speaker#Skip", "M_Earpiece#Fail"}));
  // "G_Charger#" arrives as "Charger", without its prefix, while the records keep their "M_".
  EXPECT_EQ(sharedViewController()->GradingList, (Names{"Charger"}));
  // Two manual rows and the marker behind them have been read, which makes 3.
  EXPECT_EQ(runner->indx, 3);
}

TEST_F(RunnerDispatchTest, ManualTestsPreparesThePage) {
  standIn("GPS", [](ViewController&) {});
  simulatedHardware<CaptureHardware>().cameraStatus = AVAuthorizationStatus::Authorized;
  startRun("M_GPS#");
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  auto page = runner->ManualViewController->view();
  EXPECT_EQ(page->backgroundColor, UIColor::whiteColor());
  EXPECT_EQ(runner->titlelabelTest->superview(), page);
  EXPECT_EQ(runner->discriptionLabel->superview(), page);
  // In UIKit 0 means no limit on lines, which long descriptions need.
  EXPECT_EQ(runner->discriptionLabel->numberOfLines, 0);
  EXPECT_EQ(runner->discriptionLabel->textAlignment, NSTextAlignment::Center);
  EXPECT_EQ(runner->SettingButton->superview(), page);
  EXPECT_EQ(runner->SkipButton->superview(), page);
  // Both buttons are in place but stay hidden until a test shows them.
  EXPECT_TRUE(runner->SettingButton->hidden);
  EXPECT_TRUE(runner->SkipButton->hidden);
  EXPECT_TRUE(runner->bCameraPermission);
  EXPECT_EQ(starts["GPS"], 1);
}

TEST_F(RunnerDispatchTest, CameraPermissionIsTrueOnlyWhenAuthorised) {
  const std::pair<AVAuthorizationStatus, bool> cases[] = {
      {AVAuthorizationStatus::Authorized, true},
      {AVAuthorizationStatus::Denied, false},
      {AVAuthorizationStatus::Restricted, false},
      {AVAuthorizationStatus::NotDetermined, false},
  };
  standIn("GPS", [](ViewController&) {});
  startRun("M_GPS#");
  for (const auto& [status, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(status));
    simulatedHardware<CaptureHardware>().cameraStatus = status;
    // Starts from the opposite value, so a handler that left the flag alone would fail in every
    // case.
    runner->bCameraPermission = !expected;
    // The press before has moved the index past the one row, so it goes back to 0 for GPS to be
    // dispatched again.
    runner->indx = 0;
    // Called directly, because the first press hides the button.
    runner->buttonActionManualWithSender(*runner->Manualbutton);
    EXPECT_EQ(runner->bCameraPermission, expected);
  }
}

TEST_F(RunnerDispatchTest, LCDBacklightStartsOnceThePageIsOnScreen) {
  standIn("LCD Backlight", [](ViewController&) {});
  startRun("M_LCD Backlight#");
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  EXPECT_THAT(received(*station), ElementsAre("*%Hello#LCD Backlight#Running#%*"));
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(runner->ManualViewController->presentingViewController(), runner);
  EXPECT_EQ(starts["LCD Backlight"], 0);
  EXPECT_EQ(runner->indx, 1);

  // Pins the delay to exactly 300 ms: nothing at 299, the start one millisecond later.
  advanceMs(299);
  EXPECT_EQ(starts["LCD Backlight"], 0);
  advanceMs(1);
  EXPECT_EQ(starts["LCD Backlight"], 1);
  // Other rows see their own index at the start, but here the chain moved on during the wait, so
  // row 0 starts with index 1. Code in this test can't take indx as its own row.
  EXPECT_EQ(indxAtStart["LCD Backlight"], (std::vector<std::int64_t>{1}));
}

// Every row announces itself with its own name and starts its own test; each stand-in ends 10 ms
// after its start, so the whole table runs as one chain.
TEST_F(RunnerDispatchTest, EveryRowSendsItsRunningMessageAndStartsItsTest) {
  std::string list;
  std::vector<std::string> expected;
  for (const ManualTestRow& row : manualTestRows()) {
    const std::string name(row.name);
    // A row that takes a number becomes, for example, "M_Live Call@5550100#", while its messages
    // carry the name alone.
    list += "M_" + name + (row.takesLiveCallNumber ? "@5550100" : "") + "#";
    expected.push_back("*%Hello#" + name + "#Running#%*");
    expected.push_back("*%Hello#" + name + "#pass#%*");
    standIn(name, [name](ViewController& r) {
      // The name is captured by value because the callback runs long after this loop has ended.
      r.afterInAttempt(milliseconds(10), [name](ViewController& later) {
        later.reportManualResultAndContinue("*%Hello#" + name + "#pass#%*", "M_" + name + "#Pass");
      });
    });
  }
  startRun(list);
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  // 38 rows at 10 ms take 380 ms, and the wait before LCD Backlight adds 300, so 2000 ms leaves
  // ample room.
  advanceMs(2000);
  EXPECT_EQ(received(*station), expected);
  // A fixed number on purpose of the check: expected grows with the table, this does not, so
  // adding or removing a row means changing it here.
  EXPECT_EQ(runner->TestResult.size(), 38u);
  for (const ManualTestRow& row : manualTestRows()) {
    EXPECT_EQ(starts[std::string(row.name)], 1) << row.name;
  }
  EXPECT_EQ(gradingScreens.size(), 1u);
}

// One list whose first token either starts a test or stops the chain. The label also becomes part
// of the test's name, so it may hold no spaces.
struct TokenCase {
  const char* label;
  std::string list;
  std::string message;  // the Running message, empty when nothing runs
  std::string started;  // the stand-in that starts, empty for none
};

// GoogleTest finds this by its argument type and prints the label on a failure, where it would
// otherwise dump the raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.label; }

class RunnerTokenTest : public RunnerDispatchTest,
                        public ::testing::WithParamInterface<TokenCase> {};

// Every row but WiFi has a stand-in, and WiFi's start is taken away: a row whose test is not
// built is a name that no test carries.
TEST_P(RunnerTokenTest, FirstTokenMatchesExactlyOrStopsTheChain) {
  const TokenCase& c = GetParam();
  for (const ManualTestRow& row : manualTestRows()) {
    if (row.name != "WiFi") standIn(std::string(row.name), [](ViewController&) {});
  }
  // Registers an empty start for WiFi. The row stays in the table, yet its name must be treated
  // like an unknown one.
  notBuilt("WiFi");
  startRun(c.list);
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  advanceMs(1000);
  if (c.message.empty()) {
    EXPECT_THAT(received(*station), IsEmpty());
  } else {
    EXPECT_THAT(received(*station), ElementsAre(c.message));
  }
  // Adds up the starts of all rows, so a wrong test starting next to the right one is caught too.
  int total = 0;
  for (const auto& [name, count] : starts) total += count;
  EXPECT_EQ(total, c.started.empty() ? 0 : 1);
  if (!c.started.empty()) {
    EXPECT_EQ(starts[c.started], 1);
  }
  // The first token is used up whether it matched or not. A value of 2 would mean the chain had
  // gone on to the second row.
  EXPECT_EQ(runner->indx, 1);
  EXPECT_THAT(gradingScreens, IsEmpty());
}

// Several refused tokens are followed by a good "M_GPS#", which would start if the chain skipped
// over a bad name. For Live Call the number counts as well: "@222" alone runs, but "@111" in front
// of a later "@222" matches nothing.
const TokenCase kTokenCases[] = {
    {"HeadphoneEarpiece", "M_Headphone Earpiece#", "*%Hello#Headphone Earpiece#Running#%*",
     "Headphone Earpiece"},
    {"LiveCallWithTheListsNumber", "M_Live Call@222#", "*%Hello#Live Call#Running#%*", "Live Call"},
    {"EarlierLiveCallNumber", "M_Live Call@111#M_Live Call@222#", "", ""},
    {"LiveCallWithSecondAt", "M_Live Call@1@2#", "", ""},
    {"TrailingSpace", "M_GPS #M_GPS#", "", ""},
    {"TrailingLineFeed", "M_GPS\n#M_GPS#", "", ""},
    {"NotInTheMiddle", "M_Not#M_GPS#", "", ""},
    {"RowNotBuiltYet", "M_WiFi#M_GPS#", "", ""},
    {"LowerCaseName", "M_gps#", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Tokens, RunnerTokenTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.label); });

// An empty records list means that the tap must not skip anything: no message, no next test, and
// the page stays up.
struct BottomSkipCase {
  const char* title;
  Names records;
  Names messages;  // after the GPS Running message
  bool testStart;
};

void PrintTo(const BottomSkipCase& c, std::ostream* os) { *os << c.title; }

class RunnerBottomSkipTest : public RunnerDispatchTest,
                             public ::testing::WithParamInterface<BottomSkipCase> {};

TEST_P(RunnerBottomSkipTest, SkipsTheTestThatThePageTitleNames) {
  const BottomSkipCase& c = GetParam();
  // The running row is GPS whatever title the page shows, so the outcome tells whether Skip goes
  // by the title or by the row.
  standIn("GPS", [title = std::string(c.title)](ViewController& r) {
    showPage(r, title);
    r.setupSettingButton();
    r.setupSkipButton();
    r.SettingButton->setTitle("Open Settings", UIControlStateNormal);
    r.SkipButton->setTitle("Skip Test", UIControlStateNormal);
    r.SettingButton->hidden = false;
    r.SkipButton->hidden = false;
  });
  // Shows no page, so after a skip the page stays closed and pageShown can tell the two outcomes
  // apart.
  standIn("Fingerprint Sensor", [](ViewController&) {});
  startRun("M_GPS#M_Fingerprint Sensor#");
  auto station = connectStation();
  ASSERT_TRUE(station);
  ASSERT_TRUE(tapButtonWithTitle("Manual Tests"));
  // Takes the GPS Running message off, so the messages compared later begin with the skip.
  ASSERT_THAT(received(*station), ElementsAre("*%Hello#GPS#Running#%*"));

  ASSERT_TRUE(tapButtonWithTitle("Skip Test"));
  // The buttons and the GPS view go away even for a title that skips nothing.
  EXPECT_TRUE(runner->SkipButton->hidden);
  EXPECT_TRUE(runner->SettingButton->hidden);
  EXPECT_TRUE(runner->GPSTitleView->hidden);
  EXPECT_EQ(runner->TestResult, c.records);
  EXPECT_EQ(received(*station), c.messages);
  EXPECT_EQ(runner->TestStart, c.testStart);
  // "Camera Front" is the case with no records, so there the second row must not start and the
  // page must remain.
  const bool skipped = !c.records.empty();
  EXPECT_EQ(starts["Fingerprint Sensor"], skipped ? 1 : 0);
  EXPECT_EQ(pageShown(), !skipped);
}

// These must stay above the case table: objects in one source file are built in order of
// definition, and the table copies both strings while it is built. A "Face ID" page is recorded
// and reported under the same Fingerprint Sensor name.
const std::string kFingerprintRunning = "*%Hello#Fingerprint Sensor#Running#%*";
const std::string kFingerprintSkip = "*%Hello#Fingerprint Sensor#Skip#%*";

// clang-format off
const BottomSkipCase kBottomSkipCases[] = {
    {"GPS",                {"M_GPS#Skip"},                {"*%Hello#GPS#Skip#%*", kFingerprintRunning}, true},
    {"Fingerprint Sensor", {"M_Fingerprint Sensor#Skip"}, {kFingerprintSkip, kFingerprintRunning},      false},
    {"Face ID",            {"M_Fingerprint Sensor#Skip"}, {kFingerprintSkip, kFingerprintRunning},      false},
    {"Camera Front",       {},                            {},                                           false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Titles, RunnerBottomSkipTest, ::testing::ValuesIn(kBottomSkipCases),
                         [](const auto& paramInfo) {
                           std::string name;
                           for (char ch : std::string(paramInfo.param.title)) {
                             // GoogleTest allows no spaces in a test name, so "Fingerprint Sensor"
                             // becomes "FingerprintSensor".
                             if (ch != ' ') name += ch;
                           }
                           return name;
                         });

}  // namespace
}  // namespace dvz::apptest
