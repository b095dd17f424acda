// The Wi-Fi test run through the runner: the interfaces' answers decide between the operator's
// verification, the automatic pass and the not-joined alert; the return from the settings asks
// again, and only then.
#include <any>

#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/radios/wifi_hardware.h"
#include "platform/ui/application.h"

namespace dvz::apptest {
namespace {

// The entry after WiFi gives the runner something to move on to after the verdict; the tests
// expect neither a message nor a record from it.
const char* const kList = "M_WiFi#M_Unknown#";
// The alert's message is this line followed directly by the name and address lines, and it is
// compared as a whole, so a change in spacing or line breaks fails the tests.
const char* const kVerifyIntro = "Verify the MAC address and network name of connected network.\n";

// Returns a reference, so what a test sets here is what the run finds at its next query; set it
// before the step that asks.
WiFiHardware& wifi() { return simulatedHardware<WiFiHardware>(); }

class WiFiTest : public SensorsRadiosTest {};

TEST_F(WiFiTest, AJoinedNetworkIsShownForTheOperatorToVerify) {
  ASSERT_TRUE(startManual(kList));
  EXPECT_EQ(messages(), Messages{"*%Hello#WiFi#Running#%*"});
  EXPECT_EQ(title(), "WIFI");
  EXPECT_EQ(description(),
            "Checking Wi-Fi status... \n\nPlease do not interrupt, result may be incorrect.");
  EXPECT_TRUE(shows("[image wifi]"));

  advance(1999);
  EXPECT_FALSE(showsAnimation("loading"));
  advance(1);
  EXPECT_FALSE(shows("[image wifi]"));
  EXPECT_TRUE(showsAnimation("loading"));
  advance(999);
  EXPECT_TRUE(showsAnimation("loading"));
  advance(1);
  EXPECT_FALSE(showsAnimation("loading"));
  advance(999);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(alertTitle(), "WiFi");
  EXPECT_EQ(alertMessage(), std::string(kVerifyIntro) +
                                "Network Name : Devezo Lab\nMac Address : a4:2b:8c:10:00:01");
  EXPECT_TRUE(messages().empty());

  op("tap \"Pass\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#WiFi#pass#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Pass"});
}

TEST_F(WiFiTest, TheOperatorsFailIsTheOnlyFailure) {
  ASSERT_TRUE(startManual(kList));
  advance(4000);
  op("tap \"Fail\"");
  // Nothing read the messages before this point, so Running is still in the list ahead of the
  // verdict.
  EXPECT_EQ(messages(), (Messages{"*%Hello#WiFi#Running#%*", "*%Hello#WiFi#fail#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Fail"});
}

// What the platform answers, and which way the test goes 4 s after its start.
enum class Outcome { Verify, AutoPass, NotJoined };
// One row of the table: how the simulated hardware is changed, and what the run must do with it.
struct QueryCase {
  const char* label;
  std::function<void(WiFiHardware&)> setUp;
  Outcome outcome;
  std::string shownNetwork;  // Verify: the name and address the alert shows
  // How many connectivity queries the 4 s may cost. The rows expect one for an interface that
  // gives no record, and none when a record is found at once or there is no interface to ask.
  int connectivityQueries;
};

class WiFiQueryTest : public WiFiTest, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(WiFiQueryTest, TheInterfacesAnswersDecideTheWay) {
  const QueryCase& c = GetParam();
  // A row without changes carries an empty function, and calling an empty std::function throws,
  // hence the check. The changes must be in place before the run starts.
  if (c.setUp) c.setUp(wifi());
  ASSERT_TRUE(startManual(kList));
  // The counter keeps running, so the test compares the difference from here on and not the total.
  const int queriesBefore = wifi().connectivityQueries;
  advance(4000);
  EXPECT_EQ(wifi().connectivityQueries - queriesBefore, c.connectivityQueries);
  switch (c.outcome) {
    case Outcome::Verify:
      EXPECT_FALSE(pageShown());
      EXPECT_EQ(alertTitle(), "WiFi");
      EXPECT_EQ(alertMessage(), kVerifyIntro + c.shownNetwork);
      break;
    case Outcome::AutoPass:
      EXPECT_EQ(frontAlert(), nullptr);
      EXPECT_EQ(description(), "");
      EXPECT_TRUE(shows("(image wifi_pass)"));
      // The picture stays for 3 s before the pass is reported, 7000 ms after the start. Reading
      // Running just before that moment proves the verdict is not early, and leaves the pass alone
      // in the next read.
      advance(2999);
      EXPECT_EQ(messages(), Messages{"*%Hello#WiFi#Running#%*"});
      advance(1);
      EXPECT_EQ(messages(), Messages{"*%Hello#WiFi#pass#%*"});
      EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Pass"});
      EXPECT_FALSE(pageShown());
      break;
    case Outcome::NotJoined:
      // Unlike the verify alert, this one comes up with the test's page still there, because the
      // test is not over and may ask again.
      EXPECT_TRUE(pageShown());
      EXPECT_EQ(description(), "No Wifi Network connected");
      EXPECT_EQ(alertTitle(), "Wifi Network is not connected");
      EXPECT_EQ(alertMessage(),
                "Please connect your device to a wifi network from 'Settings'.\nIf you select "
                "'Skip', the test will be  skipped to next test.");
      break;
  }
}

// An empty std::any leaves its key out of the record, while an empty string is a value and is
// stored. So record({}, "aa:bb") has an address and no name key, and record(std::string(),
// "aa:bb") has both keys.
CFDictionary record(std::any ssid, std::any bssid) {
  CFDictionary r;
  if (ssid.has_value()) r[kCNNetworkInfoKeySSID] = std::move(ssid);
  if (bssid.has_value()) r[kCNNetworkInfoKeyBSSID] = std::move(bssid);
  return r;
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, WiFiQueryTest,
    ::testing::Values(
        QueryCase{"ANamedNetwork", nullptr, Outcome::Verify,
                  "Network Name : Devezo Lab\nMac Address : a4:2b:8c:10:00:01", 0},
        QueryCase{"OnlyTheSecondInterfaceReports",
                  [](WiFiHardware& w) {
                    // With the network reset, en0 has nothing to report and costs the one
                    // connectivity query; the search must then go on to en1, whose record is used.
                    w.interfaces = std::vector<std::string>{"en0", "en1"};
                    w.network.reset();
                    w.reportedInstead["en1"] =
                        record(std::string("Upstairs"), std::string("11:22:33:44:55:66"));
                  },
                  Outcome::Verify, "Network Name : Upstairs\nMac Address : 11:22:33:44:55:66", 1},
        QueryCase{"NoInterfaces", [](WiFiHardware& w) { w.interfaces->clear(); },
                  Outcome::NotJoined, "", 0},
        QueryCase{"NoInterfaceList", [](WiFiHardware& w) { w.interfaces.reset(); },
                  Outcome::NotJoined, "", 0},
        QueryCase{"NotJoined", [](WiFiHardware& w) { w.network.reset(); }, Outcome::NotJoined,
                  "", 1},
        QueryCase{"NotARecordAndNotJoined",
                  [](WiFiHardware& w) {
                    w.network.reset();
                    // A number in place of a dictionary counts as no answer, so the connectivity
                    // query decides, as it does for a phone that has not joined.
                    w.reportedInstead["en0"] = std::any(42);
                  },
                  Outcome::NotJoined, "", 1},
        QueryCase{"TheNameWithheld", [](WiFiHardware& w) { w.networkInfoWithheld = true; },
                  Outcome::AutoPass, "", 1},
        QueryCase{"AnEmptyName",
                  [](WiFiHardware& w) {
                    // The record exists, so connectivity is not asked; but without a usable name
                    // the operator has nothing to verify and the test passes by itself. The next
                    // two rows reach the same end with a missing name and a name of the wrong
                    // type.
                    w.reportedInstead["en0"] = record(std::string(), std::string("aa:bb"));
                  },
                  Outcome::AutoPass, "", 0},
        QueryCase{"ARecordWithoutAName",
                  [](WiFiHardware& w) {
                    w.reportedInstead["en0"] = record({}, std::string("aa:bb"));
                  },
                  Outcome::AutoPass, "", 0},
        QueryCase{"ANameThatIsNoText",
                  [](WiFiHardware& w) {
                    w.reportedInstead["en0"] = record(std::any(7), std::string("aa:bb"));
                  },
                  Outcome::AutoPass, "", 0},
        QueryCase{"ARecordWithoutAnAddress",
                  [](WiFiHardware& w) {
                    // The name alone decides for the verify alert; a missing address is shown as
                    // empty text after its label.
                    w.reportedInstead["en0"] = record(std::string("Cafe"), {});
                  },
                  Outcome::Verify, "Network Name : Cafe\nMac Address : ", 0}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

TEST_F(WiFiTest, NotJoinedThenSkipReportsASkip) {
  wifi().network.reset();
  ASSERT_TRUE(startManual(kList));
  advance(4000);
  op("tap \"Skip\"");
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(messages(), (Messages{"*%Hello#WiFi#Running#%*", "*%Hello#WiFi#skip#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Skip"});
}

// A network seen by an earlier query is not the current one.
TEST_F(WiFiTest, ASecondRunDoesNotShowTheFirstRunsNetwork) {
  // WiFi stands in the list twice, so the verdict on the first run starts the second one.
  ASSERT_TRUE(startManual("M_WiFi#M_WiFi#M_Unknown#"));
  advance(4000);
  op("tap \"Pass\"");
  // Withheld only after the first run has found its network. If that name were still kept, the
  // second run would bring up the verify alert instead of the automatic pass.
  wifi().networkInfoWithheld = true;
  advance(4000);
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_TRUE(shows("(image wifi_pass)"));
  EXPECT_TRUE(runner->networkName.empty());
}

// Returns to the foreground while the test's own steps run, or after its verdict, ask nothing:
// one run, one verdict.
struct ReturnCase {
  const char* label;
  std::int64_t atMs;  // when the device goes to the background and comes back
  bool withheld;      // the automatic pass instead of the verify alert
};

class WiFiReturnTest : public WiFiTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(WiFiReturnTest, AReturnOutsideTheWaitForANetworkAsksNothing) {
  const ReturnCase& c = GetParam();
  wifi().networkInfoWithheld = c.withheld;
  ASSERT_TRUE(startManual(kList));
  const int queriesBefore = wifi().connectivityQueries;
  advance(c.atMs);
  op("background\nforeground");
  // Brings every case to 8000 ms after the start, for example 3500 + 4500. That is past the verify
  // alert at 4000 ms and the automatic pass at 7000 ms.
  advance(8000 - c.atMs);
  if (!c.withheld) op("tap \"Pass\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#WiFi#Running#%*", "*%Hello#WiFi#pass#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Pass"});
  // The withheld case costs one query in its own run, so asking again on the return would make it
  // two. A named network is found without one.
  EXPECT_EQ(wifi().connectivityQueries - queriesBefore, c.withheld ? 1 : 0);
  // Waits long enough for a late second verdict from a step that the return might have started
  // again.
  advance(10000);
  EXPECT_TRUE(messages().empty());
}

// The moments fall into the steps of the run: before 2000 ms, between 2000 and 3000 ms, between
// 3000 and 4000 ms, with the alert up, and within the 3 s of the automatic pass.
INSTANTIATE_TEST_SUITE_P(Moments, WiFiReturnTest,
                         ::testing::Values(ReturnCase{"WhileChecking", 1000, false},
                                           ReturnCase{"WhileLoading", 2500, false},
                                           ReturnCase{"BeforeTheVerdictStep", 3500, false},
                                           ReturnCase{"DuringTheVerifyAlert", 4500, false},
                                           ReturnCase{"DuringTheAutomaticPass", 5000, true}),
                         [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

}  // namespace
}  // namespace dvz::apptest

namespace dvz::apptest {
namespace {

// Not joined: the operator opens the Wi-Fi settings, the application goes to the background, and
// the return asks again; the verdict comes 1 s after each return.
TEST_F(WiFiTest, TheSettingsRoundTripAsksAgainOnTheReturn) {
  wifi().network.reset();
  ASSERT_TRUE(startManual(kList));
  advance(4000);
  op("tap \"Settings\"");
  auto& application = UIApplication::sharedApplication();
  EXPECT_EQ(application.applicationState(), UIApplicationState::Background);
  EXPECT_EQ(application.openedURLs(), std::vector<std::string>{"App-Prefs:root=WIFI"});
  EXPECT_EQ(description(), "No Wifi Network connected");

  // Back without joining: the alert again, 1 s later.
  op("foreground");
  advance(999);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  EXPECT_EQ(alertTitle(), "Wifi Network is not connected");

  // The network is joined while the application is in the background, so the query made on the
  // return is the first that can find it.
  op("tap \"Settings\"\nwifi join \"Cafe\" \"12:34:56:78:9a:bc\"\nforeground");
  advance(999);
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(alertMessage(),
            std::string(kVerifyIntro) + "Network Name : Cafe\nMac Address : 12:34:56:78:9a:bc");
  op("tap \"Pass\"");
  // One Running for the whole test: asking again after a return continues the same run and does
  // not start a new one.
  EXPECT_EQ(messages(), (Messages{"*%Hello#WiFi#Running#%*", "*%Hello#WiFi#pass#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Pass"});
  // A later return finds the test over.
  op("background\nforeground");
  advance(5000);
  EXPECT_TRUE(messages().empty());
}

// A return with the alert still up (the operator left by the home button) answers in its place.
TEST_F(WiFiTest, AReturnWithTheAlertUpAsksInItsPlace) {
  wifi().network.reset();
  ASSERT_TRUE(startManual(kList));
  advance(4000);
  op("background\nwifi join \"Cafe\" \"12:34\"\nforeground");
  // The old alert goes at the return itself, before the new answer is there, so the operator
  // cannot answer a question that is out of date.
  EXPECT_EQ(frontAlert(), nullptr);
  advance(1000);
  EXPECT_EQ(alertTitle(), "WiFi");
  op("tap \"Fail\"");
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Fail"});
}

// A phone that refuses the settings page leaves the operator the same choice again.
TEST_F(WiFiTest, ARefusedSettingsPageBringsTheAlertBack) {
  wifi().network.reset();
  ASSERT_TRUE(startManual(kList));
  advance(4000);
  op("open-url refuse\ntap \"Settings\"");
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  // No time is advanced after the tap, so the alert must be back at once; no return to the
  // foreground will come to bring it up, as the application never left.
  EXPECT_EQ(alertTitle(), "Wifi Network is not connected");
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#WiFi#Running#%*", "*%Hello#WiFi#skip#%*"}));
  EXPECT_EQ(records(), std::vector<std::string>{"M_WiFi#Skip"});
}

}  // namespace
}  // namespace dvz::apptest
