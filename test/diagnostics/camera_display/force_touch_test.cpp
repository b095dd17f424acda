// Force Touch on the virtual clock: armed only on the 3D Touch models, the circle by force, the
// full-force pass, the time-out with its retry prompt, and "NA" elsewhere.
#include <cmath>

#include "core/device_model.h"
#include "core/screen_constants.h"
#include "platform/media/system_sound_hardware.h"
#include "touch_fixture.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Multitouch stands behind Force Touch so that moving on shows up as a second Running message,
// whose time the tests can check.
const std::string kList = "M_Force Touch#M_Multitouch#G_Overall Grading#";
// The force at which a press passes. The op scripts spell the same number out as text, so the two
// must change together.
constexpr double kFullForce = 6.666666666666667;
// The iPhone X's screen: the circle's centre is the screen's.
constexpr CGPoint kCentre{187.5, 406};

class ForceTouchTest : public TouchTest {
 protected:
  // Starts the list on an iPhone X; the time its page appears.
  std::int64_t arm(const std::string& list = kList) {
    // The model and the screen size go in before the list starts: the model decides whether the
    // circle is armed, and the expected frames follow from 375 x 812.
    phone("iPhone10,3", 375, 812);
    EXPECT_TRUE(startManual(list));
    // messages() hands over what was sent since its last call, so taking Running here leaves the
    // later lists with just what followed.
    EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#Running#%*"}));
    return elapsedMs();
  }
  double diameter() const { return runner->circleView->frame.width(); }
  // "blue 200 Press": the circle's colour, its diameter, and the label inside it (if any).
  std::string circle() const {
    const auto& c = runner->circleView;
    std::string colour = c->backgroundColor == themeBlue()                 ? "blue"
                         : c->backgroundColor == UIColor(1, 0.5, 0, 1)     ? "orange"
                         : c->backgroundColor == UIColor(0, 0.8, 0, 1)     ? "green"
                         : c->backgroundColor == UIColor::systemRedColor() ? "red"
                                                                           : "?";
    std::ostringstream text;
    text << colour << " " << diameter();
    // The label counts only while it sits inside the circle. Once a moving press takes it out,
    // "blue 200 Press" becomes the likes of "blue 175".
    if (runner->circle_label->superview() == c) text << " " << runner->circle_label->text();
    return text.str();
  }
  // The end of the countdown is read from the label's missing superview, not from its text.
  std::string countdown() const {
    return runner->Countlabelinfo->superview() ? runner->Countlabelinfo->text() : "(removed)";
  }
};

TEST_F(ForceTouchTest, OnlyTheNineModelsWith3DTouchArmTheCircle) {
  // Starting with Multitouch gives a runner to ask without Force Touch having armed anything.
  ASSERT_TRUE(startManual("M_Multitouch#G_Overall Grading#"));
  // The whole machine string decides, not its family: iPhone8,4 and iPhone11,8 share their first
  // number with armed models and still answer false, as does the unknown iPhone99,9.
  const std::pair<const char*, bool> models[] = {
      {"iPhone8,1", true},   {"iPhone8,2", true},  {"iPhone9,1", true},   {"iPhone9,4", true},
      {"iPhone10,1", true},  {"iPhone10,5", true}, {"iPhone10,6", true},  {"iPhone11,2", true},
      {"iPhone11,6", true},  {"iPhone8,4", false}, {"iPhone11,8", false}, {"iPhone12,1", false},
      {"iPhone14,5", false}, {"iPad13,1", false},  {"iPhone99,9", false},
  };
  for (const auto& [machine, armed] : models) {
    currentDeviceInfo().machine = machine;
    // Without this reset after the change of machine, has3DTouch() could still answer for the
    // model before it.
    resetDeviceConstantsForTesting();
    SCOPED_TRACE(modelName());
    EXPECT_EQ(runner->has3DTouch(), armed);
  }
}

TEST_F(ForceTouchTest, ElsewhereThePageSaysSoThenNAIsReportedAndTheNextTestStarts2sLater) {
  phone("iPhone12,1", 390, 844);
  ASSERT_TRUE(startManual(kList));
  messages();
  EXPECT_EQ(title(), "Force Touch");
  EXPECT_EQ(description(), "Force Touch is not available in this device.");
  EXPECT_EQ(runner->circleView->superview(), nullptr);
  advance(299);  // the page's presentation
  EXPECT_TRUE(records().empty());
  advance(1);
  EXPECT_THAT(records(), ElementsAre("M_Force Touch#NA"));
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#NA#%*"}));
  // The page stays up for two seconds after the report so the operator can read it; the next
  // test's Running then comes at 300 + 2000 ms.
  advance(1999);
  EXPECT_TRUE(pageShown());
  advance(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
}

TEST_F(ForceTouchTest, TheArmedCircleCountsDown10sThenTurnsRedAndAsksForARetry) {
  const std::int64_t start = arm();
  EXPECT_EQ(title(), "Force Touch");
  EXPECT_EQ(description(), "Press harder below circle to test Force Touch.");
  // The circle is centred: (375 - 200) / 2 = 87.5 and (812 - 200) / 2 = 306. A corner radius of
  // half the 200 points makes the square round.
  EXPECT_EQ(runner->circleView->frame, CGRectMake(87.5, 306, 200, 200));
  EXPECT_EQ(runner->circleView->layer().cornerRadius, 100);
  EXPECT_EQ(circle(), "blue 200 Press");
  EXPECT_EQ(runner->Countlabelinfo->frame.minX(), 112.5);
  EXPECT_EQ(findButtonsWithTitle("Skip").size(), 1u);
  // The label shows 10 at once and drops by one each second, so 1 appears at 9000 ms. Times are
  // taken from the start, not from the previous step.
  for (int left = 10; left >= 1; --left) {
    SCOPED_TRACE(left);
    advanceTo(start + (10 - left) * 1000);
    EXPECT_EQ(countdown(), "Time Remaining: " + std::to_string(left));
  }
  advanceTo(start + 10000);
  EXPECT_EQ(countdown(), "(removed)");
  EXPECT_EQ(circle(), "red 200 X");
  EXPECT_EQ(runner->circle_label->font.pointSize(), 80);
  EXPECT_TRUE(findButtonsWithTitle("Skip").empty());
  EXPECT_EQ(description(), "");
  op("press \"X\" 6.666666666666667 0");  // nothing counts any more
  EXPECT_EQ(circle(), "red 200 X");
  // The red circle stays for 2500 ms after the time-out at 10000 ms, so the prompt is due at 12500
  // ms.
  advanceTo(start + 12499);
  EXPECT_EQ(alertText(), "(no alert)");
  advance(1);
  EXPECT_EQ(alertText(), "Force Touch / Do you want to retry? / [Yes] [No]");
  EXPECT_FALSE(pageShown());
  // The time-out alone reports no verdict; the Fail is sent when the operator answers No, and the
  // next test then starts without a pause.
  EXPECT_TRUE(messages().empty());

  op("tap \"No\"");
  EXPECT_THAT(records(), ElementsAre("M_Force Touch#Fail"));
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#Fail#%*",
                                                  "*%Hello#Multitouch#Running#%*"}));
}

TEST_F(ForceTouchTest, YesInTheRetryPromptRearmsTheCircleWithAFreshCountdown) {
  const std::int64_t start = arm();
  advanceTo(start + 12500);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#Running#%*"}));
  EXPECT_EQ(circle(), "blue 200 Press");
  EXPECT_EQ(countdown(), "Time Remaining: 10");
  // bTouch3D is the armed state: true while presses can still count, and false once Skip has ended
  // the test.
  EXPECT_TRUE(runner->bTouch3D);
}

TEST_F(ForceTouchTest, TheCircleShrinksWithTheForceAndAFullPressPassesAtOnce) {
  const std::int64_t start = arm();
  auto finger = down(kCentre);
  // The diameter is 200 less half the force in percent: half force is 50 %, so 200 - 25 = 175.
  // Just short of full comes to 150 and must still not pass.
  const struct {
    double force, diameter;
  } presses[] = {
      {0, 200},
      {kFullForce / 2, 175},
      {std::nextafter(kFullForce, 0.0), 200 - 99.99999999999999 / 2},  // just short of full
  };
  for (const auto& p : presses) {
    SCOPED_TRACE(p.force);
    move(finger, kCentre, p.force);
    EXPECT_EQ(diameter(), p.diameter);
    EXPECT_EQ(runner->circleView->layer().cornerRadius, p.diameter / 2);
    EXPECT_EQ(runner->circleView->center(), kCentre);
    EXPECT_TRUE(runner->bTouch3D);
  }
  EXPECT_EQ(circle(), "blue 150");  // the word is gone once the press moves

  // A release turns the circle orange and takes the Skip away for good.
  lift(finger);
  // The release also puts the diameter back to 200, whatever the press had shrunk it to.
  EXPECT_EQ(circle(), "orange 200 Press Harder");
  EXPECT_TRUE(findButtonsWithTitle("Skip").empty());
  messages();

  // Four seconds in, the countdown is still running, so the checks after the pass also show that
  // the pass stopped it.
  advanceTo(start + 4000);
  op("press \"Press Harder\" 6.666666666666667 500");
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#Pass#%*"}));
  EXPECT_THAT(records(), ElementsAre("M_Force Touch#Pass"));
  EXPECT_EQ(circle(), "green 200 \u2713");
  EXPECT_FALSE(runner->circleView->userInteractionEnabled);
  EXPECT_EQ(countdown(), "(removed)");
  // One sound for the whole test: the earlier presses and the release stayed silent.
  const auto& sounds = simulatedHardware<SystemSoundHardware>().played;
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].sound, 4095u);
  EXPECT_TRUE(sounds[0].alert);

  // The countdown has stopped, and nothing more counts until the next test, 3 s later.
  const std::int64_t passed = elapsedMs();
  advanceTo(passed + 2999);
  EXPECT_EQ(countdown(), "(removed)");
  EXPECT_TRUE(pageShown());
  EXPECT_TRUE(messages().empty());
  advance(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Multitouch#Running#%*"}));
  EXPECT_EQ(runner->circleView->superview(), nullptr);
}

TEST_F(ForceTouchTest, OfSeveralFingersOnTheCircleEachResizesItAndTheFirstAtFullForcePasses) {
  arm();
  // The second finger is 2.5 points right of and 4 below the centre, so both land on the circle.
  const auto fingers = TouchHardware::putDown({{kCentre, 0}, {{190, 410}, 0}});
  // Both moves arrive in one call. The half-force finger must not hide the full-force one behind
  // it, and the pass must be reported once.
  TouchHardware::move(
      {{fingers[0], {kCentre, kFullForce / 2}}, {fingers[1], {{190, 410}, kFullForce}}});
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#Pass#%*"}));
}

TEST_F(ForceTouchTest, PressesOffTheCircleAndCancelledTouchesChangeNothing) {
  arm();
  // The point lies outside the circle's square, which spans 87.5 to 287.5 across and 306 to 506
  // down, so even full force there does nothing.
  op("press 20 700 6.666666666666667 100");
  EXPECT_EQ(circle(), "blue 200 Press");
  auto finger = down(kCentre);
  move(finger, kCentre, kFullForce / 2);
  // Unlike a release, a cancelled touch leaves the circle blue at its last diameter, 200 - 25 =
  // 175, and keeps the Skip.
  TouchHardware::cancel({finger});
  EXPECT_EQ(circle(), "blue 175");
  EXPECT_EQ(findButtonsWithTitle("Skip").size(), 1u);
  EXPECT_TRUE(messages().empty());
}

TEST_F(ForceTouchTest, AScreenThatSensesNoForceNeverPassesAndTheCountdownEndsTheTest) {
  // Arming goes by the model, so the circle still appears on this iPhone X; the press then counts
  // as a plain release and turns it orange.
  simulatedHardware<TouchHardware>().forceTouch = UIForceTouchCapability::Unavailable;
  const std::int64_t start = arm();
  op("press \"Press\" 6.666666666666667 500");
  EXPECT_EQ(circle(), "orange 200 Press Harder");
  EXPECT_TRUE(messages().empty());
  advanceTo(start + 12500);
  EXPECT_EQ(alertText(), "Force Touch / Do you want to retry? / [Yes] [No]");
}

TEST_F(ForceTouchTest, SkipReportsASkipAndStartsTheNextTest) {
  const std::int64_t start = arm();
  advanceTo(start + 3000);
  op("tap \"Skip\"");
  // The message spells skip in lower case while the record has Skip; the two are separate texts.
  EXPECT_EQ(messages(), (std::vector<std::string>{"*%Hello#Force Touch#skip#%*",
                                                  "*%Hello#Multitouch#Running#%*"}));
  EXPECT_THAT(records(), ElementsAre("M_Force Touch#Skip"));
  EXPECT_EQ(runner->circleView->superview(), nullptr);
  EXPECT_FALSE(runner->bTouch3D);
  // A countdown left running would have raised the retry prompt at 12500 ms, well before this
  // point.
  advanceTo(start + 20000);  // no tick of the countdown is left to run
  EXPECT_EQ(alertText(), "(no alert)");
  EXPECT_TRUE(messages().empty());
}

}  // namespace
}  // namespace dvz::apptest
