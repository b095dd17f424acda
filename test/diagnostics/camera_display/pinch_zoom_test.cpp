// Pinch Zoom on the virtual clock: a pinch that spreads the centre picture to 200 x 200 points
// passes at once, anything less times out into "Fail" and the retry question; the Skip; and a nib
// that yields no view.
#include "core/screen_constants.h"
#include "diagnostics/camera_display/pinch_zoom_view.h"
#include "display_fixture.h"
#include "platform/device/simulated_device.h"
#include "platform/media/system_sound_hardware.h"
#include "platform/ui/uikit.h"

namespace dvz::apptest {
namespace {

using ::testing::ElementsAre;

const char* const kList = "M_Pinch Zoom#G_Overall Grading#";
// alertText gives the title, a slash, the message and then the buttons.
const char* const kRetry = "Pinch Zoom / Do you want to retry? [Yes, No]";

class PinchZoomTest : public DisplayTest {
 protected:
  void startTest() {
    ASSERT_TRUE(startManual(kList));
    EXPECT_THAT(messages(), ElementsAre("*%Hello#Pinch Zoom#Running#%*"));
    // The tests below dereference this view. The fatal check leaves just this helper, so a test
    // that goes on after it still relies on the view being there.
    ASSERT_TRUE(runner->pinchView);
  }
  std::shared_ptr<UIView> centre() const {
    // Null when the nib gave no view, so callers can ask without checking the view first.
    return runner->pinchView ? runner->pinchView->centerView() : nullptr;
  }
  std::size_t vibrations() const {
    std::size_t n = 0;
    for (const auto& p : device_.get<SystemSoundHardware>().played) {
      // The comparison adds 1 or 0. A vibration played as a plain sound and not as an alert is not
      // counted.
      n += p.sound == kSystemSoundID_Vibrate && p.alert;
    }
    return n;
  }
  // Lets the time-out run its course to the retry question (5 s, then "Fail" and the question);
  // the Skip is there until the time-out unless a pinch took it away.
  void runToRetryQuestion(bool pinched = false) {
    // Expects to be called with the full 5 s still to run. The steps fall at 5000 ms (Skip gone),
    // 5500 ms ("Fail" shown, picture removed) and 6000 ms (the question), each checked 1 ms before
    // and on time.
    advance(4999);
    EXPECT_EQ(shows("[Skip]"), !pinched);
    advance(1);
    EXPECT_FALSE(shows("[Skip]"));
    advance(499);
    EXPECT_NE(description(), "Fail");
    advance(1);
    EXPECT_EQ(description(), "Fail");
    // Holds both for a view taken off the page and for a nib that never gave one.
    EXPECT_FALSE(runner->pinchView && runner->pinchView->superview());
    advance(499);
    EXPECT_EQ(alertText(), "(no alert)");
    advance(1);
    EXPECT_EQ(alertText(), kRetry);
    EXPECT_FALSE(pageShown());
  }
};

TEST_F(PinchZoomTest, TheFramedPictureWaitsOnThePageWithItsRecogniser) {
  startTest();
  EXPECT_EQ(title(), "Pinch Zoom");
  EXPECT_EQ(description(), "Touch two fingers on image and move them apart.");
  EXPECT_TRUE(shows("[Skip]"));
  EXPECT_TRUE(shows("(image pinch_zoom)")) << screen();
  // The frames are worked out by layout, so it is forced before they are read.
  runner->ManualViewController->view()->layoutIfNeeded();
  const auto& view = *runner->pinchView;
  EXPECT_EQ(view.frame.size, (CGSize{300, 300}));
  EXPECT_EQ(view.center(), runner->ManualViewController->view()->center());
  EXPECT_EQ(view.layer().borderWidth, 2.5);
  EXPECT_EQ(view.layer().borderColor, themeBlue());
  EXPECT_EQ(view.layer().cornerRadius, 7.5);
  ASSERT_TRUE(centre());
  // The recogniser sits on the centre picture, not on the framed view around it.
  EXPECT_THAT(centre()->gestureRecognizers(), ElementsAre(runner->pinchGesture));
}

TEST_F(PinchZoomTest, APinchToTwoHundredPointsPassesAtOnceAndTheNextTestComesThreeSecondsLater) {
  struct Case {
    const char* pinch;
    bool passes;
  };
  // The picture starts at 100 x 100 points, so a scale of 2 gives exactly 200. A scale of 1.999
  // gives 199.9, whose whole part 199 is too small.
  const Case cases[] = {
      {"pinch 2 0", true},       // exactly 200 x 200
      {"pinch 1.999 0", false},  // 199.9: the whole parts are compared
      {"pinch 0.5 0", false},    // shrinking changes nothing else
      {"pinch 3", true},         // spread in steps, passing on the way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pinch);
    // Every case needs a fresh run, as a pass or a time-out leaves its state behind.
    resetEverything();
    startTest();
    op(c.pinch);
    EXPECT_FALSE(shows("[Skip]")) << "the first pinch takes the Skip away";
    if (!c.passes) {
      EXPECT_TRUE(messages().empty());
      EXPECT_TRUE(records().empty());
      EXPECT_EQ(vibrations(), 0u);
      // A pinch that falls short neither stops nor restarts the time-out; the question still comes
      // 6000 ms after the start.
      runToRetryQuestion(true);
      continue;
    }
    EXPECT_THAT(messages(), ElementsAre("*%Hello#Pinch Zoom#Pass#%*"));
    EXPECT_THAT(records(), ElementsAre("M_Pinch Zoom#Pass"));
    EXPECT_EQ(description(), "Test Pass");
    EXPECT_EQ(vibrations(), 1u);
    // With the recogniser gone, further pinching cannot report a second pass.
    EXPECT_TRUE(centre()->gestureRecognizers().empty());
    // Keeps the view alive for the checks below, because the runner lets go of its own pointer
    // when the page closes.
    const auto view = runner->pinchView;
    advance(2499);
    EXPECT_TRUE(view->superview());
    advance(1);
    EXPECT_FALSE(view->superview());
    advance(499);
    EXPECT_TRUE(pageShown());
    // 2500 ms until the picture goes and 500 ms more until the page closes make the three seconds.
    advance(1);
    EXPECT_FALSE(runner->pinchView);
    EXPECT_FALSE(runner->pinchGesture);
    EXPECT_TRUE(gradingShown());
    // Well beyond the 6000 ms at which the time-out would have brought its question.
    advance(10'000);
    EXPECT_TRUE(messages().empty()) << "the time-out was cancelled";
  }
}

TEST_F(PinchZoomTest, TheTimeOutFailsOnlyAfterNoAndYesGivesAFreshFiveSeconds) {
  startTest();
  runToRetryQuestion();
  // The time-out by itself sends and records nothing; the failure counts once the operator
  // declines the retry.
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(records().empty());
  // Holding the first view also keeps its address in use, so the comparison below cannot be fooled
  // by a new view made in the same place.
  const auto first = runner->pinchView;
  op("tap \"Yes\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Pinch Zoom#Running#%*"));
  ASSERT_TRUE(runner->pinchView);
  EXPECT_NE(runner->pinchView, first) << "a new view from the nib";
  EXPECT_TRUE(pageShown());
  runToRetryQuestion();
  op("tap \"No\"");
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Pinch Zoom#Fail#%*"));
  EXPECT_THAT(records(), ElementsAre("M_Pinch Zoom#Fail"));
  EXPECT_FALSE(runner->pinchView);
  EXPECT_TRUE(gradingShown());
}

TEST_F(PinchZoomTest, PinchesAfterTheTimeOutChangeNothing) {
  startTest();
  advance(5000);
  // At 5000 ms the picture is still on the page, as it is removed 500 ms later, but it must no
  // longer grow.
  op("pinch 3 0");
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(centre()->frame.size, (CGSize{100, 100}));
  // The remaining 500 + 500 ms, which the late pinch has not shifted.
  advance(1000);
  EXPECT_EQ(alertText(), kRetry);
}

TEST_F(PinchZoomTest, SkipEndsTheTestAndNoTimeOutStepFollows) {
  startTest();
  advance(1000);
  // The Skip clears the runner's pointer, so the test keeps one of its own to see that the view
  // left the page.
  const auto view = runner->pinchView;
  op("tap \"Skip\"");
  EXPECT_THAT(records(), ElementsAre("M_Pinch Zoom#Skip"));
  EXPECT_THAT(messages(), ElementsAre("*%Hello#Pinch Zoom#Skip#%*"));
  EXPECT_FALSE(view->superview());
  EXPECT_FALSE(runner->pinchView);
  EXPECT_TRUE(gradingShown());
  // Long enough for each time-out step, the last of them due at 6000 ms, had the Skip not
  // cancelled them.
  advance(10'000);
  EXPECT_NE(description(), "Fail");
  EXPECT_TRUE(gradingShown());
}

TEST_F(PinchZoomTest, ANibThatYieldsNoViewEndsThroughTheTimeOut) {
  struct Case {
    const char* label;
    UINib::Factory nib;
  };
  // One nib gives an empty list, the other a plain view of the wrong class; in both cases the
  // runner must be left without a pinch view.
  const Case cases[] = {
      {"nothing", [](void*) { return std::vector<std::shared_ptr<UIView>>{}; }},
      {"another view",
       [](void*) { return std::vector<std::shared_ptr<UIView>>{std::make_shared<UIView>()}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    resetEverything();
    ASSERT_TRUE(startUntilManualButton(kList));
    // Registered after the reset and before the tap that starts the test, which is when the nib is
    // loaded.
    UINib::registerNib("PinchZoomView", c.nib);
    op("tap \"Manual Tests\"");
    EXPECT_EQ(title(), "Pinch Zoom");
    EXPECT_FALSE(runner->pinchView);
    // No pinch is possible here, so the Skip stays until the time-out.
    runToRetryQuestion();
    op("tap \"No\"");
    EXPECT_THAT(records(), ElementsAre("M_Pinch Zoom#Fail"));
    EXPECT_TRUE(gradingShown());
  }
}

}  // namespace
}  // namespace dvz::apptest
