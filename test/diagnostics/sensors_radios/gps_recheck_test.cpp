// The GPS test after the operator went to the settings and came back, and the start-up chain's
// location answer: both meet in the runner's one authorisation callback.
#include "gps_fixture.h"

#include "core/pt_manager.h"
#include "core/test_list.h"
#include "platform/foundation/console.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GPSReturnTest : public GPSFixture {
 protected:
  // From the permission alert to the settings page; the application is in the background there.
  void toAppSettings() {
    op("wait \"GPS Permission Denied\" 100\n"
       "tap \"Settings\"\n"
       "wait \"Settings page app-settings:\" 100");
    ASSERT_EQ(UIApplication::sharedApplication().applicationState(),
              UIApplicationState::Background);
  }
  // Location services are off when the test starts; the operator switches them on in the
  // settings (with a fix or without), comes back, and the re-check asks for the authorisation.
  bool returnWithServicesSwitchedOn(const std::string& list, bool fix) {
    location().locationServicesEnabled = false;
    location().alwaysAnswer = PermissionAnswer::Operator;
    if (!startGPS(list)) return false;
    op(std::string("tap \"Settings\"\nlocation on\n") + (fix ? "fix 52.52 13.405\n" : "") +
       "foreground");
    at(100);
    return description() == "Kindly allow the location permission.";
  }
};

TEST_F(GPSReturnTest, ServicesStillOffAfterTheSettingsFailTheTest) {
  location().locationServicesEnabled = false;
  ASSERT_TRUE(startGPS());
  messages();
  op("tap \"Settings\"\n"
     "wait \"Settings page App-Prefs:root=Privacy\" 100");
  EXPECT_TRUE(runner->SettingButton->hidden);
  EXPECT_TRUE(runner->SkipButton->hidden);
  EXPECT_TRUE(runner->GPSTitleView->hidden);
  EXPECT_THAT(messages(), IsEmpty());

  op("foreground");
  mark();
  EXPECT_EQ(description(), "GPS is off");
  EXPECT_TRUE(shows("GPS_Fail"));
  EXPECT_FALSE(showsAnimation("loading"));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#fail#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Fail"));
  at(1999);
  EXPECT_TRUE(pageShown());
  at(2000);
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(gradingShown());
}

TEST_F(GPSReturnTest, ServicesSwitchedOnInTheSettingsAskForTheLocationAndThenPass) {
  location().locationServicesEnabled = false;
  location().alwaysAnswer = PermissionAnswer::Operator;
  ASSERT_TRUE(startGPS());
  messages();
  op("tap \"Settings\"\n"
     "location on\n"
     "fix 52.52 13.405\n"
     "foreground");
  mark();
  EXPECT_EQ(description(), "Checking GPS status...");
  at(99);
  EXPECT_THAT(PermissionPrompts::allPending(), IsEmpty());
  at(100);
  EXPECT_EQ(description(), "Kindly allow the location permission.");
  ASSERT_TRUE(PermissionPrompts::pending());
  EXPECT_EQ(PermissionPrompts::pending()->kind, PermissionKind::LocationAlways);
  EXPECT_TRUE(runner->SettingButton->hidden && runner->SkipButton->hidden) << "no buttons";

  // No time-out while the system asks.
  at(600'000);
  EXPECT_THAT(messages(), IsEmpty());
  op("answer allow");
  mark();
  EXPECT_EQ(description(), "Verifying GPS permission status...");
  EXPECT_TRUE(showsAnimation("loading"));
  at(2499);
  EXPECT_THAT(messages(), IsEmpty());
  at(2500);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Pass"));
  at(4500);
  EXPECT_TRUE(gradingShown());
}

struct SettingsCase {
  const char* label;
  const char* commands;  // in the settings, before the return
  const char* answer;    // to the always prompt after the return; "" when none comes
  const char* word;      // "" when no verdict comes
  std::int64_t verdictMs;  // after the return, or after the answer when there is one
};

// Lets the test library print the label when a case fails, instead of the raw bytes of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.label; }

class GPSSettingsReturnTest : public GPSReturnTest,
                              public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(GPSSettingsReturnTest, TheStatusFoundOnTheReturnDecides) {
  const SettingsCase& c = GetParam();
  location().authorizationStatus = CLAuthorizationStatus::Denied;
  location().alwaysAnswer = PermissionAnswer::Operator;
  ASSERT_TRUE(startGPS());
  messages();
  toAppSettings();
  op(c.commands);
  op("foreground");
  mark();
  // An empty answer means that no prompt is expected. Otherwise the prompt is up 100 ms after the
  // return, and the second mark makes verdictMs count from the answer.
  if (*c.answer) {
    at(100);
    EXPECT_EQ(description(), "Kindly allow the location permission.");
    op(std::string("answer ") + c.answer);
    mark();
  }
  // The status is still a refusal, so the alert returns and waits: after ten seconds there is
  // still no message. Skip has to end the test, and the checks below are left out because there is
  // no verdict time to check.
  if (!*c.word) {
    at(10'000);
    EXPECT_THAT(messages(), IsEmpty());
    EXPECT_TRUE(frontAlert() && frontAlert()->title == "GPS Permission Denied");
    op("tap \"Skip\"");
    EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#skip#%*"));
    EXPECT_THAT(records(), ElementsAre("M_GPS#Skip"));
    return;
  }
  // One millisecond earlier there must be no message, which pins the verdict to verdictMs exactly.
  at(c.verdictMs - 1);
  EXPECT_THAT(messages(), IsEmpty());
  at(c.verdictMs);
  EXPECT_THAT(messages(), ElementsAre(hostMessage("GPS", c.word)));
  // The host gets pass and fail in lower case while the record starts with a capital; "Denied" is
  // the same in both.
  const std::string record = std::string(c.word) == "pass"   ? "Pass"
                             : std::string(c.word) == "fail" ? "Fail"
                                                             : "Denied";
  EXPECT_THAT(records(), ElementsAre("M_GPS#" + record));
  at(c.verdictMs + 2000);
  EXPECT_TRUE(gradingShown());
  // Later reports of the status belong to no test.
  op("permission location denied\npermission location authorizedAlways");
  at(c.verdictMs + 10'000);
  EXPECT_THAT(messages(), IsEmpty());
}

// A pass comes later than a failure: 2350 against 2100 ms after the return when the status is
// already decided, and 2500 against 2000 ms after an answer. A refusal in the prompt also takes
// 2000 ms, but is reported as denied and not as failed, even with a fix at hand. The case that
// stays denied has no verdict, so its 0 is not used.
INSTANTIATE_TEST_SUITE_P(
    Statuses, GPSSettingsReturnTest,
    ::testing::Values(
        SettingsCase{"granted with a fix", "permission location authorizedWhenInUse\nfix 1 2", "",
                     "pass", 2350},
        SettingsCase{"granted always without a fix", "permission location authorizedAlways", "",
                     "fail", 2100},
        // Restricted is no refusal to the re-check: the location decides, and there is none.
        SettingsCase{"restricted with a fix", "permission location restricted\nfix 1 2", "", "fail",
                     2100},
        SettingsCase{"still denied", "fix 1 2", "", "", 0},
        SettingsCase{"reset, then allowed, with a fix",
                     "permission location notDetermined\nfix 1 2", "allow", "pass", 2500},
        SettingsCase{"reset, then allowed, without a fix", "permission location notDetermined",
                     "allow", "fail", 2000},
        SettingsCase{"reset, then refused", "permission location notDetermined\nfix 1 2", "deny",
                     "Denied", 2000}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

TEST_F(GPSReturnTest, ARefusalAfterTheRecheckIsPrintedAndShownAsDenied) {
  location().authorizationStatus = CLAuthorizationStatus::Denied;
  location().alwaysAnswer = PermissionAnswer::Operator;
  ASSERT_TRUE(startGPS());
  toAppSettings();
  op("permission location notDetermined\nforeground");
  at(100);
  // Emptied just before the answer, so that the status line found below can only come from this
  // refusal. 2 is the platform's number for a denied authorisation.
  Console::clear();
  op("answer deny");
  mark();
  EXPECT_TRUE(Console::contains("Status:- 2"));
  // The refusal is not shown at once: the page says that it is verifying for 2000 ms first.
  EXPECT_EQ(description(), "Verifying GPS permission status...");
  at(2000);
  EXPECT_EQ(description(), "GPS permission denied.");
  EXPECT_TRUE(shows("gps_PermisionDenied"));
}

TEST_F(GPSReturnTest, AReturnWhileTheAlertIsStillUpTakesTheAlertAway) {
  location().authorizationStatus = CLAuthorizationStatus::Denied;
  ASSERT_TRUE(startGPS());
  messages();
  // The operator leaves by the home button, with the alert up, and allows the location.
  op("wait \"GPS Permission Denied\" 100\n"
     "background\n"
     "permission location authorizedWhenInUse\n"
     "fix 1 2\n"
     "foreground");
  mark();
  at(100);
  // The alert was never answered, so the return has to take it away. The test then goes on like
  // any grant with a fix, with its pass at 2350 ms.
  EXPECT_EQ(frontAlert(), nullptr);
  at(2350);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#pass#%*"));
  at(4350);
  EXPECT_TRUE(gradingShown());
  EXPECT_THAT(records(), ElementsAre("M_GPS#Pass"));
}

TEST_F(GPSReturnTest, ASecondGPSTestIsNotDecidedByTheFirstOnesAuthorisation) {
  ASSERT_TRUE(returnWithServicesSwitchedOn("M_GPS#M_GPS#G_Overall Grading#", true));
  op("answer allow");
  mark();
  at(4500);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Running#%*", "*%Hello#GPS#pass#%*",
                                      "*%Hello#GPS#Running#%*"));
  // The second test's new manager hears "authorized always" at once: that is no verdict. Without
  // a start-up grant the test asks through its alert.
  op("wait \"GPS Permission Denied\" 100");
  at(60'000);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(records(), ElementsAre("M_GPS#Pass"));
}

// The answer to the re-check's request gives the verdict; a report of another status before the
// verdict is shown gives no second one.
TEST_F(GPSReturnTest, AReportAfterTheAnswerToTheRecheckGivesNoOtherVerdict) {
  ASSERT_TRUE(returnWithServicesSwitchedOn(kGPSList, true));
  messages();
  op("answer allow");
  mark();
  Console::clear();
  at(100);
  op("permission location denied");
  EXPECT_FALSE(Console::contains("Status:- 2"));
  at(2500);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#pass#%*"));
  at(10'000);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(records(), ElementsAre("M_GPS#Pass"));
}

// A re-check that asked for the authorisation and then found the services off ends the test; the
// answer that comes during the next test belongs to no test.
TEST_F(GPSReturnTest, AnAuthorisationReportDuringALaterTestChangesNothing) {
  ASSERT_TRUE(returnWithServicesSwitchedOn("M_GPS#M_Vibration#G_Overall Grading#", false));
  messages();
  op("background\n"
     "location off\n"
     "foreground");
  mark();
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#fail#%*"));
  at(2000);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Vibration#Running#%*"));
  const std::string vibrationPage = description();
  ASSERT_EQ(title(), "Vibration");

  Console::clear();
  op("location on\n"
     "fix 52.52 13.405\n"
     "permission location denied");
  at(2100);
  EXPECT_EQ(description(), vibrationPage);
  EXPECT_FALSE(Console::contains("Status:- 2"));
  at(10'000);
  EXPECT_THAT(messages(), IsEmpty()) << "no GPS verdict during the Vibration test";
  EXPECT_EQ(title(), "Vibration");
  EXPECT_THAT(records(), ElementsAre("M_GPS#Fail"));
}

// laterChange turns the status at start-up around: a granted case is refused later and a refused
// one is granted. If the stored answer followed the change, it would differ from granted.
struct StartUpCase {
  const char* label;
  CLAuthorizationStatus status;
  bool granted;
  const char* laterChange;
};

void PrintTo(const StartUpCase& c, std::ostream* os) { *os << c.label; }

class GPSStartUpTest : public GPSFixture, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(GPSStartUpTest, ADecidedStatusResumesTheChainOnce) {
  const StartUpCase& c = GetParam();
  location().authorizationStatus = c.status;
  // Stops at the "Manual Tests" button, so no test has started and the message list has to stay
  // empty.
  ASSERT_TRUE(startUntilManualButton(kGPSList));
  EXPECT_EQ(runner->bGpsPermission, c.granted);
  EXPECT_FALSE(runner->startingGpsPermission);
  // The status is already decided, so the location is missing from the prompts. A second pass of
  // the chain would show as more than these three.
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::Camera,
                                         PermissionKind::Microphone));
  // A change in the settings later on neither alters the answer nor runs the chain again.
  op(c.laterChange);
  advance(1000);
  EXPECT_EQ(runner->bGpsPermission, c.granted);
  EXPECT_EQ(runner->ManualTest, (std::vector<std::string>{"GPS", listEndMarker}));
  EXPECT_EQ(promptKinds().size(), 3u);
  EXPECT_THAT(messages(), IsEmpty());
}

// Restricted counts as no grant at start-up, the same as denied.
INSTANTIATE_TEST_SUITE_P(
    Statuses, GPSStartUpTest,
    ::testing::Values(
        StartUpCase{"always", CLAuthorizationStatus::AuthorizedAlways, true,
                    "permission location denied"},
        StartUpCase{"when in use", CLAuthorizationStatus::AuthorizedWhenInUse, true,
                    "permission location restricted"},
        StartUpCase{"denied", CLAuthorizationStatus::Denied, false,
                    "permission location authorizedWhenInUse"},
        StartUpCase{"restricted", CLAuthorizationStatus::Restricted, false,
                    "permission location authorizedAlways"}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

TEST_F(GPSFixture, AnUndecidedStatusWaitsForTheOperatorsAnswer) {
  // The prompt stays open until the script answers, which holds the chain at this point.
  location().whenInUseAnswer = PermissionAnswer::Operator;
  // Launch, station and list frame are done one by one here, because the chain stops at the prompt
  // and the "Manual Tests" button does not come up before the answer.
  launch();
  runner = rootRunner();
  station = connectStation();
  ASSERT_TRUE(station);
  const std::vector<std::uint8_t> bytes(kGPSList.begin(), kGPSList.end());
  ASSERT_TRUE(station->sendFrame(testListFrameType, 0, bytes, Station::mainQueuePump()));
  // After a whole minute the camera and microphone prompts have still not come and the list is
  // still empty; both wait for the location answer.
  advance(60'000);
  EXPECT_THAT(promptKinds(), ElementsAre(PermissionKind::Motion, PermissionKind::LocationWhenInUse));
  EXPECT_TRUE(runner->ManualTest.empty());
  op("answer allow\nwait \"Manual Tests\" 1000");
  EXPECT_TRUE(runner->bGpsPermission);
  EXPECT_EQ(runner->ManualTest, (std::vector<std::string>{"GPS", listEndMarker}));
}

}  // namespace
}  // namespace dvz::apptest
