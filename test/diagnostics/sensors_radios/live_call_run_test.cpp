// The Live Call test run through the runner: the tap dials the station's number through a
// "tel://" URL and the application leaves for the call; the return asks once whether the call
// worked. Without a radio only a Skip is offered; a number or URL that cannot be dialled fails;
// models that are not iPhones say "NA".
#include <gmock/gmock.h>

#include "core/test_list.h"
#include "diagnostics/sensors_radios/live_call_number.h"
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"
#include "platform/radios/telephony_hardware.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks the number filter on its own, then drives the call path through a runner: the list entry
// carries the number after an "@", the filter reduces it, and the page opens the result as a URL.
// Tests start the list with startIntro(), send operator commands through op(), and compare the
// messages, records and opened URLs that follow. Reading messages() takes them away, so an
// expectation covers what came since the last read. The two table tests reuse one runner and must
// reset its list, index and retry flag before each case.
const char* const kNumber = "+1 (555) 010-0199";
const std::string kList = std::string("M_Live Call@") + kNumber + "#M_Unknown#";

// Spaces, dots, hyphens and parentheses are dropped and one leading plus is kept, so "+1 (555)
// 010-0199" becomes "+15550100199". Another character refuses the whole number instead of being
// stripped: "555-0199;ext=2" must not turn into "55501992".
TEST(LiveCallNumber, OnlyAPlainTelephoneNumberIsDialled) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"+1 (555) 010-0199", "+15550100199"},
      {"555.010.0199", "5550100199"},
      {"0049 30 1234-567", "0049301234567"},
      {"12345678", "12345678"},
      {"+", std::nullopt},
      {"", std::nullopt},
      {" - ( ) . ", std::nullopt},
      {"++15550100199", std::nullopt},
      {"1+555", std::nullopt},
      {"555-0199;ext=2", std::nullopt},
      {"*21#", std::nullopt},
      {"5550100199/../x", std::nullopt},
      {"555%200199", std::nullopt},
      {"555\t0199", std::nullopt},
      {"٥٥٥٠١٩٩", std::nullopt},  // digits of another script
      {"tel://5550100199", std::nullopt},
  };
  for (const auto& [number, dialled] : cases) {
    SCOPED_TRACE(number);
    // A refusal is std::nullopt, which does not equal an empty string, so a number without digits
    // has to be refused and not dialled as nothing.
    EXPECT_EQ(dialableNumber(number), dialled);
  }
}

class LiveCallTest : public SensorsRadiosTest {
 protected:
  const std::vector<std::string>& opened() {
    return UIApplication::sharedApplication().openedURLs();
  }
  // Returns false when the list does not start or when another page's title is up. Callers wrap it
  // in ASSERT_TRUE so that no taps are sent to the wrong page.
  bool startIntro(const std::string& list = kList) {
    if (!startManual(list)) return false;
    return title() == "Live Call";
  }
};

TEST_F(LiveCallTest, TheDialLeavesForTheCallAndTheReturnAsksOnce) {
  ASSERT_TRUE(startIntro());
  EXPECT_EQ(description(), "Tap the icon to start Live Call test");
  EXPECT_TRUE(shows("[Skip]"));
  op("tap \"Live_call\"");
  EXPECT_EQ(description(),
            std::string("Tap on Call ") + kNumber +
                "\n\nPlease don't interrupt otherwise result may be failed.");
  const auto& runs = runner->discriptionLabel->attributedText()->runs();
  // The bold part splits the text into three runs: "Tap on ", then "Call " with the number, then
  // the rest. This has to be an ASSERT because runs[1] is indexed next.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].text, std::string("Call ") + kNumber);
  EXPECT_EQ(runs[1].attributes.font,
            UIFont::boldSystemFontOfSize(runner->discriptionLabel->font.pointSize()));
  EXPECT_FALSE(shows("[Skip]"));
  // The page shows the number as the list wrote it, while the dial uses the filtered form.
  op("wait \"Calling +15550100199\" 100");
  EXPECT_THAT(opened(), ElementsAre("tel://+15550100199"));
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Background);
  EXPECT_TRUE(Console::contains("4G"));

  op("foreground");
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(alertTitle(), "Live Call");
  EXPECT_EQ(alertMessage(), "Are you able to make a call?");
  // UIKit logs this phrase when a controller cannot present, for example because it is already
  // presenting another. The scan therefore catches an alert raised before the page was out of the
  // way.
  for (const auto& line : Console::lines()) {
    EXPECT_EQ(line.find("Attempt to present"), std::string::npos) << line;
  }
  op("tap \"Yes\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#Running#%*", "*%Hello#Live Call#pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Live Call#Pass"));
  EXPECT_EQ(frontAlert(), nullptr);
  EXPECT_EQ(runner->indx, 2);
}

TEST_F(LiveCallTest, RetryDialsAgainAtOnceWithoutTheIntro) {
  ASSERT_TRUE(startIntro());
  op("tap \"Live_call\"\nwait \"Calling\" 100\nforeground\ntap \"Retry\"");
  // Retry leaves no verdict behind: the second Running follows the first directly.
  EXPECT_THAT(messages(),
              ElementsAre("*%Hello#Live Call#Running#%*", "*%Hello#Live Call#Running#%*"));
  EXPECT_TRUE(runner->bRetap);
  op("wait \"Calling +15550100199\" 100");
  EXPECT_THAT(opened(), ElementsAre("tel://+15550100199", "tel://+15550100199"));
  op("foreground");
  EXPECT_FALSE(shows("[Skip]"));
  op("tap \"No\"");
  // The two Running messages were taken by the read above, so the verdict stands alone here.
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#fail#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Live Call#Fail"));
  // The flag has to fall with the verdict, or the next test would start without its intro.
  EXPECT_FALSE(runner->bRetap);
}

TEST_F(LiveCallTest, ThePagesSkipSkips) {
  ASSERT_TRUE(startIntro());
  op("tap \"Skip\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#Running#%*", "*%Hello#Live Call#Skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Live Call#Skip"));
  EXPECT_THAT(opened(), IsEmpty());
}

// The radio's technology decides whether the phone dials or finds no signal.
TEST_F(LiveCallTest, WithoutARecognisedRadioOnlyASkipIsOffered) {
  struct Case {
    const char* label;
    // No value stands for a phone that reports no technology at all.
    std::optional<std::string> technology;
    const char* systemVersion;
    bool dials;
  };
  // The NR rows pin the version rule: 14.0 finds no signal and 14.1 already dials, so the limit is
  // inclusive.
  const Case cases[] = {
      {"no SIM", std::nullopt, "17.5", false},
      {"an unknown technology", std::string("CTRadioAccessTechnologyWiMAX"), "17.5", false},
      {"NR before 14.1", CTRadioAccessTechnologyNR, "14.0", false},
      {"NR-NSA on 14.1", CTRadioAccessTechnologyNRNSA, "14.1", true},
      {"NR later", CTRadioAccessTechnologyNR, "17.5", true},
      {"EDGE", CTRadioAccessTechnologyEdge, "12.0", true},
      {"HSDPA", CTRadioAccessTechnologyHSDPA, "12.0", true},
  };
  ASSERT_TRUE(startIntro());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    simulatedHardware<TelephonyHardware>().radioAccessTechnology = c.technology;
    currentDeviceInfo().systemVersion = c.systemVersion;
    // Entries set directly carry no "M_", unlike those in kList, yet the records below still have
    // it.
    runner->ManualTest = {"Live Call@" + std::string(kNumber), "Unknown", "Not"};
    runner->indx = 0;
    runner->bRetap = true;  // dials at once
    runner->startManualTest(runner->ManualTest[0]);
    // Discards the Running message, and in the first case also the one from startIntro(), so that
    // the checks below see the ending alone.
    messages();
    if (c.dials) {
      // Answering the question ends the run, so no alert is left over for the next case.
      op("wait \"Calling +15550100199\" 100\nforeground\ntap \"No\"");
      EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#fail#%*"));
      continue;
    }
    EXPECT_TRUE(Console::contains("No Network Found"));
    op("wait \"No Signal found\" 1000");
    EXPECT_FALSE(pageShown());
    ASSERT_EQ(frontAlert()->actions().size(), 1u);
    op("tap \"Skip\"");
    EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#Skip#%*"));
    // Results pile up over the cases, so the last one belongs to this case.
    EXPECT_EQ(runner->TestResult.back(), "M_Live Call#Skip");
  }
}

// A number that is not a plain telephone number, or a URL the phone does not open, cannot call.
TEST_F(LiveCallTest, WhatCannotBeDialledFails) {
  struct Case {
    const char* label;
    const char* number;
    const char* device;  // an operator command, or ""
    bool placesCalls;
  };
  // The first four numbers are not plain telephone numbers. The last two rows use a good number
  // and make the device the reason for the failure.
  const Case cases[] = {
      {"letters in the number", "555-CALL-NOW", "", true},
      {"a second URL in the number", "5550100199@evil", "", true},
      {"a code for the phone", "*#06#", "", true},
      {"no number", "", "", true},
      {"a phone that opens no URL", "5550100199", "open-url refuse", true},
      {"a phone that places no calls", "5550100199", "", false},
  };
  ASSERT_TRUE(startIntro());
  messages();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (*c.device) op(c.device);
    // Set in every case, so that a phone without calls cannot carry over into another row.
    simulatedHardware<TelephonyHardware>().placesCalls = c.placesCalls;
    runner->ManualTest = {"Live Call@" + std::string(c.number), "Unknown", "Not"};
    // The number is set here as well as in the list entry because it changes with each case; the
    // radio table keeps kNumber throughout and can leave this field alone.
    runner->liveCallNum = c.number;
    runner->indx = 0;
    runner->bRetap = true;
    runner->startManualTest(runner->ManualTest[0]);
    op("wait \"Unable to make call\" 1000");
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(alertTitle(), "Live Call");
    op("tap \"Failed\"");
    // The message says "Fail" here but "fail" after a "No" to the call question, while the record
    // is "Fail" both times. The comparison is exact, so a change of case breaks it.
    EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#Running#%*", "*%Hello#Live Call#Fail#%*"));
    EXPECT_EQ(runner->TestResult.back(), "M_Live Call#Fail");
    // A URL that the phone refuses is not listed as opened either.
    EXPECT_THAT(opened(), IsEmpty());
    // Undoes "open-url refuse", which would otherwise still hold in the next case.
    op("open-url allow");
  }
}

TEST_F(LiveCallTest, AnythingButAnIPhoneSaysNA) {
  // Has to be set before the start, because the page settles on "NA" as it opens.
  currentDeviceInfo().machine = "iPad13,1";
  ASSERT_TRUE(startIntro());
  EXPECT_EQ(description(), "Live Call is not available in this device.");
  EXPECT_TRUE(shows("(image Live_call)"));
  EXPECT_FALSE(shows("[Skip]"));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Live Call#Running#%*", "*%Hello#Live Call#NA#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Live Call#NA"));
  // The verdict is already recorded, but the page stays for 2000 ms: still up at 1999, gone one
  // later.
  advance(1999);
  EXPECT_TRUE(pageShown());
  advance(1);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
}

}  // namespace
}  // namespace dvz::apptest
