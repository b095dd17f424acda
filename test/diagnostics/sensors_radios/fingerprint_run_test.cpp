// The Fingerprint Sensor test run through the runner: the model picks Touch ID, Face ID or "NA";
// the platform's answer to the evaluation is the verdict; with nothing enrolled the page offers
// the settings, and the return starts the test afresh; one start gives one verdict.
#include <gmock/gmock.h>

#include "core/screen_constants.h"
#include "core/test_list.h"
#include "diagnostics/sensors_radios/fingerprint_models.h"
#include "diagnostics/sensors_radios/sensors_radios_fixture.h"
#include "platform/biometrics/biometrics_hardware.h"
#include "platform/device/device_info.h"
#include "platform/device/simulated_device.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Messages and records use this token's name even where the page's title is "Face ID" or
// "Fingerprint Sensor/Face ID".
const char* const kList = "M_Fingerprint Sensor#M_Unknown#";
// The prompts are the page's own description while the platform's sheet is up; the reasons below
// are handed to the evaluation and appear on that sheet.
const char* const kTouchPrompt = "Please put the finger on fingerprint sensor.";
const char* const kFacePrompt = "Please show the face to the front camera.";
const char* const kTouchReason = "Kindly provide the fingerprint which is added in this device";
const char* const kFaceReason = "Kindly provide the face id which is saved in this device";
const char* const kTouchPhone = "iPhone8,4";  // an iPhone SE; the built-in phone has Face ID

// Asks the two lookups directly, without a runner. They take model names such as "iPhone SE",
// whereas the run tests below set a machine identifier such as "iPhone8,4".
TEST(FingerprintModels, TheModelListsPickThePath) {
  struct Case {
    const char* model;
    bool touch, face;
  };
  // A model can be in both lists, as the second generation 12.9 inch tablet is, or in neither.
  // Case matters: "iPad Pro 11 Inch" has Face ID, "ipad pro 11 inch" has nothing.
  const Case cases[] = {
      {"iPhone 5s", true, false},
      {"iPhone SE", true, false},
      {"iPhone SE 2nd Gen", true, false},
      {"iPhone 8 Plus", true, false},
      {"iPad Mini 6", true, false},
      {"iPad Pro 12.9 Inch 2nd Generation", true, true},
      {"iPhone X", false, true},
      {"iPhone XS Max", false, true},
      {"iPhone 15 Pro", false, true},
      {"iPhone 16 Pro Max", false, true},
      {"iPad Pro 11 inch 2nd Generation", false, true},
      {"iPad Pro 11 Inch", false, true},
      {"iPhone 5", false, false},
      {"iPad Air", false, false},
      {"iPod Touch 7", false, false},
      {"iPhone99,1", false, false},
      {"ipad pro 11 inch", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    EXPECT_EQ(hasTouchID(c.model), c.touch);
    EXPECT_EQ(hasFaceID(c.model), c.face);
  }
}

class FingerprintTest : public SensorsRadiosTest {
 protected:
  BiometricsHardware& sensor() { return simulatedHardware<BiometricsHardware>(); }
  // Null keeps the machine already set. A new one must be in place before startManual, because the
  // title and the path are chosen at the start. mark() comes last, so at() counts from there.
  bool start(const char* machine = nullptr) {
    if (machine) currentDeviceInfo().machine = machine;
    if (!startManual(kList)) return false;
    mark();
    return true;
  }
};

// What one machine must show. The sheet text holds both the kind of sensor and the reason, so one
// comparison checks that the right sensor was asked with the right words.
struct PathCase {
  const char* label;
  const char* machine;
  const char* title;
  const char* checking;
  const char* sheet;
};

class FingerprintPathTest : public FingerprintTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FingerprintPathTest, TheModelsSensorIsAskedAfter1500ms) {
  const PathCase& c = GetParam();
  ASSERT_TRUE(start(c.machine));
  EXPECT_EQ(title(), c.title);
  EXPECT_EQ(description(), c.checking);
  EXPECT_TRUE(showsAnimation("loading"));
  // Both buttons belong to the case with nothing enrolled, so they stay hidden here.
  EXPECT_TRUE(runner->SettingButton->hidden);
  EXPECT_TRUE(runner->SkipButton->hidden);
  at(1499);
  // Each evaluation asked for adds a reason, so an empty list means that the platform has not been
  // asked yet.
  EXPECT_TRUE(sensor().reasons.empty());
  at(1500);
  EXPECT_FALSE(showsAnimation("loading"));
  EXPECT_TRUE(shows(c.sheet)) << screen();
  EXPECT_THAT(sensor().fallbackTitles, ElementsAre(""));
  op("biometry match");
  // The answer is given at 1500 ms but becomes a verdict 5 ms later, so at 1504 ms there is still
  // no record. The page then stays 3000 ms, until 4505 ms.
  at(1504);
  EXPECT_THAT(records(), IsEmpty());
  at(1505);
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Fingerprint Sensor#Running#%*",
                                      "*%Hello#Fingerprint Sensor#Pass#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Fingerprint Sensor#Pass"));
  EXPECT_EQ(title(), c.title);
  at(4504);
  EXPECT_TRUE(pageShown());
  at(4505);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
}

// iPad7,1 is the machine in both lists, and its row shows that Touch ID goes before Face ID.
INSTANTIATE_TEST_SUITE_P(
    Models, FingerprintPathTest,
    ::testing::Values(
        PathCase{"an iPhone SE", kTouchPhone, "Fingerprint Sensor", "Checking Fingerprint...",
                 "Touch ID sheet: Kindly provide the fingerprint which is added in this device"},
        PathCase{"the tablet in both lists", "iPad7,1", "Fingerprint Sensor",
                 "Checking Fingerprint...",
                 "Touch ID sheet: Kindly provide the fingerprint which is added in this device"},
        PathCase{"an iPhone XS Max", "iPhone11,6", "Face ID", "Checking Face ID...",
                 "Face ID sheet: Kindly provide the face id which is saved in this device"},
        PathCase{"an iPad Pro 11 Inch", "iPad8,3", "Face ID", "Checking Face ID...",
                 "Face ID sheet: Kindly provide the face id which is saved in this device"}),
    [](const auto& paramInfo) { return caseName(paramInfo.param.label); });

// One runner goes through all the rows, so each row has to put the runner's state back itself and
// let its own page go before the next one starts.
TEST_F(FingerprintTest, EachReplyIsAVerdictWithItsOwnPictureAndDescription) {
  struct Case {
    const char* label;
    const char* machine;
    const char* answer;
    const char* word;
    const char* picture;
    const char* description;
  };
  const Case cases[] = {
      {"Touch ID match", kTouchPhone, "match", "Pass", "fingerprint_pass", ""},
      {"Touch ID other finger", kTouchPhone, "no-match", "Fail", "fingerprint_fail", kTouchPrompt},
      {"Touch ID cancelled", kTouchPhone, "cancel", "Fail", "fingerprint_fail", kTouchPrompt},
      {"Face ID match", "iPhone14,5", "match", "Pass", "face_id_pass", ""},
      {"Face ID other face", "iPhone14,5", "no-match", "Fail", "face_id_fail", ""},
      {"Face ID cancelled", "iPhone14,5", "cancel", "Fail", "face_id_fail", ""},
  };
  // One list of six tokens: each test ends before the next starts.
  currentDeviceInfo().machine = kTouchPhone;
  ASSERT_TRUE(startManual("M_Fingerprint Sensor#M_Unknown#"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    currentDeviceInfo().machine = c.machine;
    // The machine changes while the runner lives on, so the device constants are reset before the
    // new start picks its path.
    resetDeviceConstantsForTesting();
    // Puts the runner back at its first token by hand. The names stand here already split and
    // without their M_ prefix, because startManualTest is called directly instead of through
    // startManual.
    runner->ManualTest = {"Fingerprint Sensor", "Unknown", "Not"};
    runner->indx = 0;
    runner->startManualTest("Fingerprint Sensor");
    // Drops what the start has sent, so that the comparison after the answer sees the verdict
    // alone.
    messages();
    advance(1500);
    EXPECT_EQ(description(), std::string(c.machine) == kTouchPhone ? kTouchPrompt : kFacePrompt);
    op(std::string("biometry ") + c.answer);
    advance(5);
    EXPECT_EQ(messages(), std::vector<std::string>{hostMessage("Fingerprint Sensor", c.word)});
    // Results pile up over the rows, so only the last one belongs to this row.
    EXPECT_EQ(runner->TestResult.back(), std::string("M_Fingerprint Sensor#") + c.word);
    EXPECT_TRUE(showsPicture(c.picture));
    EXPECT_EQ(description(), c.description);
    advance(3000);
    EXPECT_FALSE(pageShown());
  }
  // One reason for each row, in row order: every start asked the platform exactly once, whether
  // the answer was a match, a mismatch or a cancel.
  EXPECT_EQ(sensor().reasons, (std::vector<std::string>{kTouchReason, kTouchReason, kTouchReason,
                                                        kFaceReason, kFaceReason, kFaceReason}));
}

TEST_F(FingerprintTest, NothingEnrolledOffersTheSettingsAndTheReturnStartsAfresh) {
  sensor().enrolled = false;
  ASSERT_TRUE(start(kTouchPhone));
  at(1500);
  // The buttons appear at 1500 ms, the moment at which the sheet would have come up with a finger
  // enrolled.
  EXPECT_FALSE(runner->SettingButton->hidden);
  EXPECT_FALSE(runner->SkipButton->hidden);
  EXPECT_EQ(runner->SettingButton->titleForState(UIControlStateNormal), "Open Settings");
  EXPECT_EQ(runner->SkipButton->titleForState(UIControlStateNormal), "Skip Test");
  expectDescriptionRuns({{"Fingerprint not found\n\nTap on ", false},
                         {"Open Settings", true},
                         {", go to ", false},
                         {"Touch ID & Passcode", true},
                         {" and select ", false},
                         {"Add a Fingerprint", true},
                         {".", false}});
  EXPECT_TRUE(sensor().reasons.empty()) << "nothing to evaluate";
  // The offer has no time limit: ten minutes later there is still no verdict.
  at(600'000);
  EXPECT_THAT(records(), IsEmpty());

  // The finger is enrolled while the settings page is in front, so the new check after the return
  // finds it.
  op("tap \"Open Settings\"\n"
     "wait \"Settings page App-Prefs:root=TOUCHID_PASSCODE\" 100\n"
     "biometry enrolled\n"
     "foreground");
  // From here times count from the return. The fresh start has its own 1500 ms of checking, which
  // puts the verdict at 1505 ms and the page's end at 4505 ms after the return.
  mark();
  EXPECT_EQ(description(), "Checking Fingerprint...");
  EXPECT_TRUE(showsAnimation("loading"));
  EXPECT_TRUE(runner->SettingButton->hidden);
  at(1500);
  EXPECT_TRUE(shows("Touch ID sheet:"));
  op("biometry match");
  at(1505);
  // Two starts but one Running: the start after the return does not announce the test to the host
  // again.
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Fingerprint Sensor#Running#%*",
                                      "*%Hello#Fingerprint Sensor#Pass#%*"));
  at(4505);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
}

TEST_F(FingerprintTest, SkipTestSkipsUnderTheListNameAlsoOnFaceIDPhones) {
  sensor().enrolled = false;
  // Without a machine the built-in phone is used, which has Face ID. Title and instruction follow
  // the sensor, while the message and the record keep the list's name.
  ASSERT_TRUE(start());
  at(1500);
  EXPECT_EQ(title(), "Face ID");
  // The fourth run names the settings page; on a Touch ID phone the same run reads "Touch ID &
  // Passcode".
  EXPECT_EQ(runner->discriptionLabel->attributedText()->runs().at(3).text, "Face ID & Passcode");
  op("tap \"Skip Test\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Fingerprint Sensor#Running#%*",
                                      "*%Hello#Fingerprint Sensor#Skip#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Fingerprint Sensor#Skip"));
  EXPECT_FALSE(pageShown());
}

TEST_F(FingerprintTest, ARefusedSettingsPageGivesTheButtonsBack) {
  sensor().enrolled = false;
  ASSERT_TRUE(start(kTouchPhone));
  at(1500);
  // With the opening refused the app stays active, so no return starts the test afresh. Without
  // the two buttons the user would have no way to go on, hence the skip at the end.
  op("open-url refuse\ntap \"Open Settings\"");
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  EXPECT_FALSE(runner->SettingButton->hidden);
  EXPECT_FALSE(runner->SkipButton->hidden);
  op("tap \"Skip Test\"");
  EXPECT_THAT(records(), ElementsAre("M_Fingerprint Sensor#Skip"));
}

// A return at any moment of the test gives one verdict and starts the next token once.
TEST_F(FingerprintTest, OneVerdictAcrossReturns) {
  struct Case {
    const char* label;
    std::int64_t returnAtMs;
    bool answerBeforeReturn;
  };
  // The times hit three phases: 700 ms is before the sheet comes at 1500 ms, 2000 ms is while it
  // waits for an answer, and 3000 ms lies between the verdict at 1505 ms and the page's end at
  // 4505 ms.
  const Case cases[] = {
      {"while checking", 700, false},
      {"while the sheet is up", 2000, false},
      {"while the verdict shows", 3000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    currentDeviceInfo().machine = kTouchPhone;
    resetDeviceConstantsForTesting();
    // The first row makes the runner and the later ones reuse it, so they put back the list, the
    // index and the results, and mark the time again.
    if (!runner) {
      ASSERT_TRUE(start());
    } else {
      runner->ManualTest = {"Fingerprint Sensor", "Unknown", "Not"};
      runner->indx = 0;
      runner->TestResult.clear();
      runner->startManualTest("Fingerprint Sensor");
      mark();
    }
    // The start's Running is taken out here, so a second one sent after the return would show up
    // in the final comparison.
    messages();
    if (c.answerBeforeReturn) {
      at(1500);
      op("biometry match");
    }
    at(c.returnAtMs);
    op("background\nforeground");
    // A return at 700 ms moves the check to 2200 ms, one at 2000 ms moves it to 3500 ms. A return
    // during the verdict starts nothing, so the 0 goes unused.
    const std::int64_t again = c.answerBeforeReturn ? 0 : c.returnAtMs;
    if (!c.answerBeforeReturn) {
      // Started afresh: the check comes 1500 ms after the return, and only then.
      EXPECT_EQ(description(), "Checking Fingerprint...");
      at(again + 1500);
      op("biometry match");
    }
    // Well past the slowest row, whose page goes at 3500 + 5 + 3000 = 6505 ms, so a second verdict
    // or a second move to the next token would have shown by now.
    at(10'000);
    EXPECT_EQ(messages(), std::vector<std::string>{"*%Hello#Fingerprint Sensor#Pass#%*"});
    EXPECT_EQ(runner->TestResult, std::vector<std::string>{"M_Fingerprint Sensor#Pass"});
    EXPECT_FALSE(pageShown());
    EXPECT_EQ(runner->indx, 2);
    EXPECT_EQ(frontAlert(), nullptr);
  }
}

// Here the verdict is sent at the start, with no 1500 ms of checking, and the page stays 2000 ms
// instead of the 3000 ms after an answer.
TEST_F(FingerprintTest, AModelWithoutASensorSaysNABeforeItsPause) {
  ASSERT_TRUE(start("iPad4,1"));  // the first iPad Air
  EXPECT_EQ(title(), "Fingerprint Sensor/Face ID");
  EXPECT_EQ(description(), "Device neither have FingerPrint Sensor nor Face ID.");
  EXPECT_TRUE(showsPicture("fingerprint"));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Fingerprint Sensor#Running#%*",
                                      "*%Hello#Fingerprint Sensor#NA#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Fingerprint Sensor#NA"));
  // The verdict is already given, so this return must neither repeat it nor lengthen the pause:
  // the page still goes 2000 ms after the start.
  op("background\nforeground");
  at(1999);
  EXPECT_TRUE(pageShown());
  at(2000);
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(runner->indx, 2);
  EXPECT_TRUE(sensor().reasons.empty());
  EXPECT_THAT(messages(), IsEmpty());
}

}  // namespace
}  // namespace dvz::apptest
