// The GPS test on its own: the location check 500 ms after the start, the location-services
// instruction and its two buttons, the permission alert and its Skip, and the settings pages that
// the phone refuses to open.
#include "gps_fixture.h"

#include "core/test_list.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One row sets when the position becomes known relative to the look at 500 ms, and what the host
// message, the record and the page must then show. The word and the record differ in case: "pass"
// goes to the host, "M_GPS#Pass" into the records.
struct CheckCase {
  const char* label;
  bool fixBeforeStart;
  // Counted from the start of the test. The body is already at 500 ms when it delivers the fix and
  // moves on to 2499 ms next, so a value has to lie between those two.
  std::int64_t fixAtMs;  // 0: none arrives
  const char* word;
  const char* record;
  const char* picture;
};

// GoogleTest finds this overload through the argument's namespace and prints the label for a
// failing row instead of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

class GPSCheckTest : public GPSFixture, public ::testing::WithParamInterface<CheckCase> {};

// Three moments are pinned from both sides, 1 ms before and on time: the look at 500 ms, the
// verdict 2000 ms later at 2500, and the page's end another 2000 ms later at 4500.
TEST_P(GPSCheckTest, TheLocationIsLookedAtOnce500msAfterTheStart) {
  const CheckCase& c = GetParam();
  if (c.fixBeforeStart) placeDevice();
  ASSERT_TRUE(startGPS());
  EXPECT_EQ(title(), "GPS");
  EXPECT_EQ(description(),
            "Checking GPS status... \n\nPlease do not interrupt, result may be incorrect.");
  EXPECT_TRUE(shows("GPS"));
  // Reading the messages also empties the list, so the later checks see just what was sent since
  // this one.
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Running#%*"));
  // Both calls stem from the start-up chain: the request, then the updates that its grant sets
  // going.
  EXPECT_THAT(locationCalls(), ElementsAre("requestWhenInUseAuthorization", "startUpdatingLocation"));
  EXPECT_EQ(runner->gpsManager->desiredAccuracy, kCLLocationAccuracyThreeKilometers);
  EXPECT_EQ(runner->gpsManager->distanceFilter, kCLLocationAccuracyBestForNavigation);

  at(499);
  EXPECT_FALSE(runner->GPSTitleView->hidden);
  EXPECT_FALSE(showsAnimation("loading"));
  at(500);
  EXPECT_TRUE(runner->GPSTitleView->hidden);
  EXPECT_TRUE(showsAnimation("loading"));
  // Updates end with the look. A fix at 600 ms therefore comes 100 ms too late, and the row still
  // expects "fail" at 2500 ms.
  EXPECT_EQ(locationCalls().back(), "stopUpdatingLocation");
  if (c.fixAtMs > 0) {
    at(c.fixAtMs);
    op("fix 52.52 13.405");
  }

  at(2499);
  EXPECT_THAT(messages(), IsEmpty());
  at(2500);
  EXPECT_THAT(messages(), ElementsAre(hostMessage("GPS", c.word)));
  EXPECT_THAT(records(), ElementsAre(c.record));
  EXPECT_EQ(description(), "");
  EXPECT_TRUE(shows(c.picture));
  EXPECT_FALSE(showsAnimation("loading"));

  at(4499);
  EXPECT_TRUE(pageShown());
  at(4500);
  EXPECT_FALSE(pageShown());
  EXPECT_TRUE(gradingShown()) << screen();
  // The page's end sends nothing more. The records, unlike the messages, are kept after a read, so
  // the same single entry is expected again.
  EXPECT_THAT(messages(), IsEmpty());
  EXPECT_THAT(records(), ElementsAre(c.record));
}

// The late fix and the missing fix must give identical results, which shows that the position is
// not looked at again before the verdict. GoogleTest allows no spaces in test names, so the labels
// go through caseName.
INSTANTIATE_TEST_SUITE_P(
    Fixes, GPSCheckTest,
    ::testing::Values(CheckCase{"a fix before the start", true, 0, "pass", "M_GPS#Pass", "GPS_Pass"},
                      CheckCase{"a fix only at 600 ms", false, 600, "fail", "M_GPS#Fail",
                                "GPS_Fail"},
                      CheckCase{"no fix", false, 0, "fail", "M_GPS#Fail", "GPS_Fail"}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

class GPSTest : public GPSFixture {};

// The device has a position here, so the instruction can come from the switched-off services alone
// and not from a missing fix.
TEST_F(GPSTest, ServicesOffShowTheInstructionAndWaitUntilSkipTest) {
  location().locationServicesEnabled = false;
  placeDevice();
  ASSERT_TRUE(startGPS());
  // Services off at start-up: nobody asked for the location.
  EXPECT_THAT(locationCalls(), IsEmpty());

  const auto& text = runner->discriptionLabel->attributedText();
  ASSERT_TRUE(text.has_value());
  const double size = runner->discriptionLabel->font.pointSize();
  // The pieces of the instruction in order, true marking the bold ones. Plain and bold alternate,
  // and each piece is compared for text, font and colour.
  const std::pair<const char*, bool> runs[] = {
      {"GPS is off. \n\nTap on ", false}, {"Open Settings", true},
      {", go to ", false},                {"Privacy", true},
      {" then select ", false},           {"Location Services", true},
      {" and ", false},                   {"Turn on Location Services", true},
      {".", false},
  };
  // This has to stop the test on a mismatch, because the loop indexes the label's runs by the size
  // of the expected table.
  ASSERT_EQ(text->runs().size(), std::size(runs));
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(runs[i].first);
    EXPECT_EQ(text->runs()[i].text, runs[i].first);
    EXPECT_EQ(text->runs()[i].attributes.font,
              runs[i].second ? UIFont::boldSystemFontOfSize(size) : UIFont::systemFontOfSize(size));
    EXPECT_EQ(text->runs()[i].attributes.foregroundColor, UIColor::blackColor());
  }
  // The crop picture, 45 % of the screen's height, centred.
  const double height = 844 * 45.0 / 100;
  // On the 390 x 844 screen the height is 379.8 and the width about 369.8, which puts the origin
  // near (10.1, 232.1).
  const double width = height / 1.027;
  EXPECT_TRUE(shows("crop"));
  EXPECT_EQ(runner->GPSTitleView->frame,
            CGRectMake((390 - width) / 2, (844 - height) / 2, width, height));
  EXPECT_FALSE(runner->SettingButton->hidden);
  EXPECT_FALSE(runner->SkipButton->hidden);
  EXPECT_EQ(runner->SettingButton->titleForState(UIControlStateNormal), "Settings");
  EXPECT_EQ(runner->SkipButton->titleForState(UIControlStateNormal), "Skip Test");

  // No time-out: the page waits for the operator.
  at(600'000);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Running#%*"));
  EXPECT_THAT(records(), IsEmpty());

  op("tap \"Skip Test\"");
  // This button sends "Skip" with a capital, while the permission alert's action sends "skip".
  // Both leave the record "M_GPS#Skip".
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Skip"));
  EXPECT_FALSE(pageShown());
  op("wait \"NEXT\" 1000");
  EXPECT_TRUE(gradingShown());
}

TEST_F(GPSTest, TheStartUpRefusalShowsThePermissionAlertWhoseSkipSendsLowerCaseSkip) {
  location().authorizationStatus = CLAuthorizationStatus::Denied;
  // With a position in place, the refusal is the one thing that keeps the test from passing.
  placeDevice();
  ASSERT_TRUE(startGPS());
  EXPECT_EQ(runner->bGpsPermission, false);
  // The alert comes on the next turn of the main queue, over the page.
  op("wait \"GPS Permission Denied\" 100");
  auto alert = frontAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->presentingViewController(), page());
  EXPECT_EQ(alert->message,
            "Kindly enable location permission from 'Settings' to run this test, else select "
            "'Skip' to skip this test.");
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->title(), "Settings");
  EXPECT_EQ(alert->actions()[0]->style(), UIAlertActionStyle::Default);
  EXPECT_EQ(alert->actions()[1]->title(), "Skip");
  EXPECT_EQ(alert->actions()[1]->style(), UIAlertActionStyle::Destructive);
  // The page beneath the alert changes its text too.
  EXPECT_EQ(description(), "Kindly allow the location permission.");
  // Updates never started: there was no grant to look for a position with.
  EXPECT_THAT(locationCalls(), ElementsAre("requestWhenInUseAuthorization"));

  at(600'000);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Running#%*"));
  op("tap \"Skip\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Skip"));
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(frontAlert(), nullptr);
}

// Tapping "Settings" hides both buttons. When the page is refused the application stays active, so
// no return to the foreground will start a re-check, and the operator can go on only if the
// buttons come back.
TEST_F(GPSTest, ARefusedSettingsPageGivesTheInstructionsButtonsBack) {
  location().locationServicesEnabled = false;
  ASSERT_TRUE(startGPS());
  op("open-url refuse\n"
     "tap \"Settings\"");
  // Here the opening is attempted and then refused, so the address is listed. The permission
  // alert's way to the settings asks first and leaves the list empty.
  EXPECT_THAT(UIApplication::sharedApplication().openedURLs(),
              ElementsAre("App-Prefs:root=Privacy"));
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  EXPECT_FALSE(runner->SettingButton->hidden);
  EXPECT_FALSE(runner->SkipButton->hidden);
  EXPECT_TRUE(shows("crop"));
  // The runner must still be waiting on the instruction, not on a return from the settings.
  EXPECT_EQ(runner->gpsWait, ViewController::GPSWait::ServicesInstruction);

  op("tap \"Skip Test\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Running#%*", "*%Hello#GPS#Skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Skip"));
}

TEST_F(GPSTest, ARefusedSettingsPageBringsThePermissionAlertBack) {
  location().authorizationStatus = CLAuthorizationStatus::Denied;
  ASSERT_TRUE(startGPS());
  // The second wait is needed because the tap takes the alert away and the refusal presents it
  // anew.
  op("wait \"GPS Permission Denied\" 100\n"
     "open-url refuse\n"
     "tap \"Settings\"\n"
     "wait \"GPS Permission Denied\" 100");
  // The phone said beforehand that it would not open the page.
  EXPECT_THAT(UIApplication::sharedApplication().openedURLs(), IsEmpty());
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  op("tap \"Skip\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#Running#%*", "*%Hello#GPS#skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Skip"));
}

// Leaving and returning starts a re-check only while the test waits for the operator. Neither
// return here falls in such a wait: 200 ms is before the look, and 2600 ms is while the verdict is
// on show.
TEST_F(GPSTest, AReturnDuringTheTestsOwnCheckGivesOneVerdict) {
  placeDevice();
  ASSERT_TRUE(startGPS());
  messages();
  at(200);
  op("background\nforeground");
  // A re-check would have replaced this with the shorter "Checking GPS status...".
  EXPECT_EQ(description(),
            "Checking GPS status... \n\nPlease do not interrupt, result may be incorrect.");
  at(2600);
  op("background\nforeground");
  // A re-check that finds a fix takes 2350 ms, so a wrong second verdict would have come by 2550
  // or 4950 ms, well before this point.
  at(10'000);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#GPS#pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_GPS#Pass"));
  EXPECT_TRUE(gradingShown());
}

}  // namespace
}  // namespace dvz::apptest
