// The Bluetooth test run through the runner: the central manager's state decides, a 3 s scan
// passes on any discovery, Bluetooth off waits for the radio with an instruction and an alert,
// and systems before 13 wait 3 s before they look.
#include <gmock/gmock.h>

#include <tuple>

#include "core/test_list.h"
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/radios/bluetooth_hardware.h"
#include "platform/radios/central_manager.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// M_Unknown gives the runner a token to move on to, so a test can check that the page goes, that
// runner->indx becomes 2 and that no further message follows.
const char* const kList = "M_Bluetooth#M_Unknown#";
const char* const kScanning =
    "Scanning Bluetooth... \n\nDevice should be in trusted bluetooth range.";
// The alert's text depends on the system: this one from 13 on, the next one before 13. The title
// is "Turn on Bluetooth" on both.
const char* const kPowerMessage =
    "Kindly turn on bluetooth from 'Settings'.\nSelect 'Skip' to skip this test.";
const char* const kLegacyPowerMessage =
    "Kindly turn on Bluetooth of device from 'Settings'.\nSelect 'Skip' for skipping the test.";
// The page is on screen, and the manager made, once the presentation's animation is over.
constexpr std::int64_t kSetUpMs = 300;

class BluetoothTest : public SensorsRadiosTest {
 protected:
  BluetoothHardware& radio() { return simulatedHardware<BluetoothHardware>(); }
  // mark() comes after a successful start, so the times given to at() count from there. A failed
  // start returns false before the mark, which is why callers wrap this in ASSERT_TRUE.
  bool start(const std::string& list = kList) {
    if (!startManual(list)) return false;
    mark();
    return true;
  }
};

// One reported state and the ending it must give. The word goes into the host message and the
// record into the result list; scans is 1 where the radio is usable and 0 where the state itself
// is the verdict.
struct StateCase {
  const char* label;
  const char* commands;  // before the start
  const char* description;
  const char* word;
  const char* record;
  const char* picture;
  int scans;
};

// Each state on a current system, where the first report decides, and on one before 13, where
// the test looks 3 s after its set-up.
class BluetoothStateTest
    : public BluetoothTest,
      public ::testing::WithParamInterface<std::tuple<StateCase, const char*>> {};

TEST_P(BluetoothStateTest, TheReportedStateDecides) {
  const auto& [c, systemVersion] = GetParam();
  // Set before the start, and before systemVersionAtLeast(13) is asked, so that the run and the
  // expectations below go by the same version.
  currentDeviceInfo().systemVersion = systemVersion;
  const bool legacy = !systemVersionAtLeast(13);
  if (*c.commands) op(c.commands);
  ASSERT_TRUE(start());
  EXPECT_EQ(title(), "Bluetooth");
  EXPECT_EQ(description(), kScanning);
  // The page's text is there at once, but the manager is made only at 300 ms, so no state can be
  // reported to the test before that.
  EXPECT_EQ(radio().managersCreated, 0);
  at(kSetUpMs);
  EXPECT_EQ(radio().managersCreated, 1);
  EXPECT_EQ(radio().lastShowPowerAlert, 0) << "the platform's own power alert is off";
  // On 17.5 the test decides at 300 ms, on 12.4 at 300 + 3000 = 3300 ms; the later times in this
  // test are built on this one.
  const std::int64_t decided = kSetUpMs + (legacy ? 3000 : 0);
  if (legacy) {
    EXPECT_TRUE(showsPicture("Bluetooth_120"));
    EXPECT_EQ(radio().scansStarted, 0);
    // One millisecond before the look there must be neither a verdict nor a scan, although the
    // manager has existed for 2999 ms.
    at(decided - 1);
    EXPECT_THAT(records(), IsEmpty());
    EXPECT_EQ(radio().scansStarted, 0);
    at(decided);
  }
  EXPECT_FALSE(showsPicture("Bluetooth_120")) << "gone once the set-up is over";
  EXPECT_EQ(radio().scansStarted, c.scans);
  const bool scanned = c.scans > 0;
  if (scanned) {
    EXPECT_TRUE(showsAnimation("loading"));
    // The scan runs its full time even with a peripheral in range. The verdict comes 3006 ms after
    // the decision: at 3306 ms on 17.5 and at 6306 ms on 12.4.
    at(decided + 3005);
    EXPECT_THAT(records(), IsEmpty());
    at(decided + 3006);
    EXPECT_FALSE(showsAnimation("loading"));
  }
  EXPECT_EQ(description(), c.description);
  EXPECT_TRUE(showsPicture(c.picture));
  // messages() hands over what was sent since its last call, which is why the check at the end can
  // expect none; records() keeps the whole list.
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Bluetooth#Running#%*", hostMessage("Bluetooth", c.word)));
  EXPECT_THAT(records(), ElementsAre(c.record));
  // The verdict stays on the page for 3000 ms. A refused permission on 17.5 shows at 300 ms and
  // leaves at 3300 ms; a scan on 12.4 shows its verdict at 6306 ms and leaves at 9306 ms.
  const std::int64_t shown = decided + (scanned ? 3006 : 0);
  at(shown + 2999);
  EXPECT_TRUE(pageShown());
  at(shown + 3000);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(BluetoothTest, OffShowsTheInstructionAndTheAlertAndWaitsForTheRadio) {
  op("bluetooth off");
  ASSERT_TRUE(start());
  at(kSetUpMs);
  EXPECT_EQ(runner->authorisation, "poweredOff");
  // Each pair is one run of the attributed text, and true marks the names the user has to look
  // for, so the wording and its split into runs are both checked.
  expectDescriptionRuns({{"Bluetooth is off. \n\nTap on ", false},
                         {"Settings", true},
                         {", go to ", false},
                         {"Bluetooth", true},
                         {" and ", false},
                         {"Turn on Bluetooth", true},
                         {".", false},
                         {".\nHowever, if bluetooth is ON in Settings, then tap ", false},
                         {"Allow New Connections", true}});
  EXPECT_EQ(alertTitle(), "Turn on Bluetooth");
  EXPECT_EQ(alertMessage(), kPowerMessage);
  auto alert = frontAlert();
  // This one stops the test on failure, since the lines below index both actions.
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->title(), "Settings");
  EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyle::Default);
  EXPECT_EQ(alert->actions()[1]->title(), "Skip");
  EXPECT_EQ(alert->actions()[1]->style(), UIAlertActionStyle::Destructive);
  EXPECT_EQ(alert->presentingViewController(), page());
  // No time-out.
  at(600'000);
  // After ten minutes only the opening message has been sent: a radio that is off is no verdict,
  // just a wait.
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Bluetooth#Running#%*"));
  EXPECT_EQ(radio().scansStarted, 0);
}

// However the radio comes on, the test scans once and gives one verdict; the power alert goes
// before the scan.
struct WayOn {
  const char* label;
  const char* commands;
};

class BluetoothOnTest : public BluetoothTest, public ::testing::WithParamInterface<WayOn> {};

TEST_P(BluetoothOnTest, OffThenOnGivesOneScanAndOneVerdict) {
  op("bluetooth off");
  ASSERT_TRUE(start());
  at(kSetUpMs);
  ASSERT_EQ(alertTitle(), "Turn on Bluetooth");
  // Whichever way is taken, the alert must then be gone, the scanning text back in place of the
  // instruction, and one scan started.
  op(GetParam().commands);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_EQ(radio().scansStarted, 1);
  EXPECT_EQ(description(), kScanning);
  // A later return changes nothing.
  op("background\nforeground");
  // sleep counts from now, unlike at(), because the ways take different times to get here. 3006 ms
  // carries the scan to its verdict.
  op("sleep 3006");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Bluetooth#Running#%*", "*%Hello#Bluetooth#pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Pass"));
  EXPECT_EQ(radio().scansStarted, 1);
  op("sleep 3000");
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
  EXPECT_THAT(messages(), IsEmpty());
}

// The ways differ in order: a report with the alert up; a report while the settings are open, then
// the return; and a return that finds the radio still off, where the alert has to come back before
// the report ends the wait.
INSTANTIATE_TEST_SUITE_P(
    Ways, BluetoothOnTest,
    ::testing::Values(
        WayOn{"a report", "bluetooth on"},
        WayOn{"the settings with the report while there then the return",
              "tap \"Settings\"\nwait \"Settings page App-Prefs:root=Bluetooth\" 100\n"
              "bluetooth on\nforeground"},
        WayOn{"a return with the radio still off then a report",
              "tap \"Settings\"\nwait \"Settings page App-Prefs:root=Bluetooth\" 100\n"
              "foreground\nwait \"Turn on Bluetooth\" 100\nbluetooth on"}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// Skip ends the test at once, without the 3000 ms for which a verdict stays on the page. The host
// message says "skip" while the record says "Skip".
TEST_F(BluetoothTest, SkipSendsLowerCaseSkipAndLaterStatesChangeNothing) {
  op("bluetooth off");
  ASSERT_TRUE(start());
  at(kSetUpMs);
  op("tap \"Skip\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Bluetooth#Running#%*", "*%Hello#Bluetooth#skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Skip"));
  EXPECT_FALSE(pageShown());
  // 7000 ms is longer than a scan and its verdict together, 3006 + 3000 = 6006 ms, so a scan
  // started by the late report would have shown itself.
  op("bluetooth on\nsleep 7000");
  EXPECT_EQ(radio().scansStarted, 0);
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Skip"));
}

TEST_F(BluetoothTest, ThePowerAlertsSkipAfterAnEndingDoesNothing) {
  op("bluetooth off");
  ASSERT_TRUE(start());
  at(kSetUpMs);
  // Kept so that its action can still be called once the alert has left the screen, where a tap
  // could not reach it.
  auto alert = frontAlert();
  ASSERT_TRUE(alert);
  // The user refuses Bluetooth while the alert is up: the ending takes the alert away.
  op("bluetooth unauthorized");
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_EQ(alert->presentingViewController(), nullptr);
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Denied"));
  // Skip is the second action. Its handler runs while the Denied verdict is still showing and must
  // add neither a message nor a record.
  alert->actions()[1]->handler()(alert->actions()[1]);
  op("sleep 3000");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Bluetooth#Running#%*", "*%Hello#Bluetooth#Denied#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Denied"));
  EXPECT_EQ(runner->indx, 2);
}

TEST_F(BluetoothTest, ARefusedSettingsPageBringsTheAlertBack) {
  // The refusal is in place before the tap, so the app stays active and there is no return to
  // bring the alert back; it has to come from the refusal itself.
  op("bluetooth off\nopen-url refuse");
  ASSERT_TRUE(start());
  at(kSetUpMs);
  op("tap \"Settings\"\nwait \"Turn on Bluetooth\" 100");
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  EXPECT_EQ(alertMessage(), kPowerMessage);
  op("tap \"Skip\"");
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Skip"));
}

// A discovery of the first test does not pass the second.
TEST_F(BluetoothTest, ASecondBluetoothTestNeedsADiscoveryOfItsOwn) {
  ASSERT_TRUE(start("M_Bluetooth#M_Bluetooth#M_Unknown#"));
  at(kSetUpMs + 3006);
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Pass"));
  // The peripheral goes only after the first verdict, so a second Pass could come only from a
  // discovery left over from the first test.
  op("peripheral none");
  // The first test's set-up, scan and verdict, then the second's set-up and scan: 300 + 3006 +
  // 3000 + 300 + 3006 = 9612 ms.
  at(kSetUpMs + 3006 + 3000 + kSetUpMs + 3006);
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Pass", "M_Bluetooth#Fail"));
  EXPECT_EQ(radio().managersCreated, 2);
}

// Before 13 the test waits 3 s with the icon, then the loading picture, before it looks.
TEST_F(BluetoothTest, OlderSystemsLookAfterThreeSeconds) {
  currentDeviceInfo().systemVersion = "12.4";
  op("bluetooth off");
  ASSERT_TRUE(start());
  at(kSetUpMs);
  EXPECT_TRUE(showsPicture("Bluetooth_120"));
  at(kSetUpMs + 999);
  EXPECT_TRUE(showsPicture("Bluetooth_120"));
  // The icon gives way 1000 ms after the set-up, which is 1300 ms from the start, while the wait
  // itself lasts until 3300 ms.
  at(kSetUpMs + 1000);
  EXPECT_TRUE(showsAnimation("loading"));
  at(kSetUpMs + 2999);
  EXPECT_EQ(frontAlert(), nullptr);
  // The radio comes on while the test waits: it only notes the state, then looks.
  op("bluetooth on\nbluetooth off");
  // The last state noted is off, so the look raises the alert; the short spell of on must not have
  // started a scan.
  at(kSetUpMs + 3000);
  EXPECT_FALSE(showsAnimation("loading"));
  EXPECT_EQ(alertTitle(), "Turn on Bluetooth");
  EXPECT_EQ(alertMessage(), kLegacyPowerMessage);
  EXPECT_TRUE(runner->bSettingSkipDialog);
  // With this alert up, a return leaves the test alone, and so does a report.
  op("background\nforeground\nbluetooth on");
  EXPECT_EQ(alertMessage(), kLegacyPowerMessage);
  EXPECT_EQ(radio().scansStarted, 0);
  // The settings and the return: the test arms and looks.
  op("tap \"Settings\"\nwait \"Settings page App-Prefs:root=Bluetooth\" 100\nforeground");
  EXPECT_EQ(radio().scansStarted, 1);
  op("sleep 3006");
  EXPECT_THAT(records(), ElementsAre("M_Bluetooth#Pass"));
}

// Four states on two systems give eight tests. Nothing in range and no low energy both record
// Fail; the number of scans tells them apart.
INSTANTIATE_TEST_SUITE_P(
    States, BluetoothStateTest,
    ::testing::Combine(
        ::testing::Values(
            StateCase{"on with a peripheral in range", "", "", "pass", "M_Bluetooth#Pass",
                      "Bluetooth_120_Pass", 1},
            StateCase{"on with nothing in range", "peripheral none", "", "fail",
                      "M_Bluetooth#Fail", "Bluetooth_120_Fail", 1},
            StateCase{"not authorised", "bluetooth unauthorized", "Bluetooth permission denied.",
                      "Denied", "M_Bluetooth#Denied", "Bluetooth_120_Fail", 0},
            StateCase{"no low energy", "bluetooth unsupported",
                      "Bluetooth Low Energy Central not supported", "fail", "M_Bluetooth#Fail",
                      "Bluetooth_120_Fail", 0}),
        ::testing::Values("17.5", "12.4")),
    [](const auto& paramInfo) {
      // The version belongs in the name because googletest needs unique names within a suite, and
      // each state runs on two systems.
      return caseName(std::string(std::get<0>(paramInfo.param).label) + " on " +
                      std::get<1>(paramInfo.param));
    });

}  // namespace
}  // namespace dvz::apptest
