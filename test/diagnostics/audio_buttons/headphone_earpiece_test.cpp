// Headphone Earpiece through the runner: the headphones' readiness, five seconds of the test sound
// through them, the prompt, and headphones that go while it plays.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "platform/foundation/notification_center.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
using Records = std::vector<std::string>;
const std::string kTap = "Tap the icon to start Headphone Earpiece test";
const std::string kSound = "Audio test.mp3";

// Fixture for the Headphone Earpiece page. The headset can be put in before start() through the
// audio hardware, or later with an operator command that reaches the page as a route change; the
// tests use both ways.
class HeadphoneEarpieceTest : public AudioTestFixture {
 protected:
  // Checks and uses up the Running message, so later reads of messages() begin after it.
  bool start(const std::string& list = "M_Headphone Earpiece#G_Overall Grading#") {
    if (!startManual(list)) return false;
    EXPECT_EQ(messages(), Messages{"*%Hello#Headphone Earpiece#Running#%*"});
    return true;
  }
  bool iconEnabled() { return runner->HeadphoneEarpieceButton->enabled; }
};

TEST_F(HeadphoneEarpieceTest, TheIconFollowsTheHeadphonesBeforeTheTap) {
  ASSERT_TRUE(start());
  EXPECT_EQ(title(), "Headphone Earpiece");
  EXPECT_EQ(description(), "Connect earphone to the device.");
  EXPECT_FALSE(iconEnabled());
  EXPECT_EQ(routeObservers(), 1u);
  // No advance is needed here: the page has followed the route change by the time the command
  // returns.
  op("headset plug");
  EXPECT_TRUE(iconEnabled());
  EXPECT_EQ(description(), kTap);
  op("headset unplug");
  EXPECT_FALSE(iconEnabled());
  EXPECT_EQ(description(), "Connect earphone to the device.");
}

TEST_F(HeadphoneEarpieceTest, PlaysFiveSecondsThroughTheHeadphonesAndAsksAQuarterSecondLater) {
  // Set before the page opens, so no route change announces the headphones and the page has to
  // look at the current route itself.
  audio().headsetPlugged = true;
  ASSERT_TRUE(start());
  EXPECT_TRUE(iconEnabled());
  EXPECT_EQ(description(), kTap);
  op("tap \"headphone_earpiece\"");
  EXPECT_EQ(description(), "Listen the sound through headphone earpieces.");
  EXPECT_FALSE(hasButtonTitled("Skip"));
  EXPECT_FALSE(iconButton("headphone_earpiece"));
  EXPECT_EQ(countText(), "Playing: 00");
  // An ASSERT, because the next line reads element 0 and the test must stop if nothing was played.
  ASSERT_EQ(playbacksOf(kSound).size(), 1u);
  EXPECT_EQ(playbacksOf(kSound)[0].outputNames, "Headphones");
  EXPECT_NE(screen().find("~ playing Audio test.mp3 on Headphones ~"), std::string::npos);
  // The count changes on the full second: in the third round it reads 02 after 999 ms and 03 one
  // millisecond later. The loop ends at 4 because the fifth second clears the text instead of
  // showing 05.
  for (int second = 1; second <= 4; ++second) {
    SCOPED_TRACE(second);
    advance(999);
    EXPECT_EQ(countText(), "Playing: 0" + std::to_string(second - 1));
    advance(1);
    EXPECT_EQ(countText(), "Playing: 0" + std::to_string(second));
  }
  advance(1000);
  EXPECT_EQ(countText(), "");
  EXPECT_EQ(description(), "");
  EXPECT_FALSE(playingNow(kSound));
  EXPECT_EQ(routeObservers(), 0u);
  // The sound has been heard by now, so unplugging in the quarter second before the prompt must
  // not turn the test into a failure.
  op("headset unplug");  // not watched after the sound
  advance(249);
  EXPECT_FALSE(frontAlert());
  EXPECT_TRUE(messages().empty());
  // The prompt comes at 5000 + 250 = 5250 ms after the tap.
  advance(1);
  EXPECT_EQ(alertText(), "Headphone Earpiece / Is headphone earpiece working?");
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Headphone Earpiece#pass#%*"});
  EXPECT_EQ(records(), Records{"M_Headphone Earpiece#Pass"});
}

TEST_F(HeadphoneEarpieceTest, UnpluggingWhileItPlaysFailsOnceAndTheNextTestStartsThreeSecondsLater) {
  audio().headsetPlugged = true;
  ASSERT_TRUE(start("M_Headphone Earpiece#M_Vibration#G_Overall Grading#"));
  op("tap \"headphone_earpiece\"");
  advance(2000);
  // One unplug may bring several route changes, all queued before the first is handled.
  opAtOnce("headset unplug\nheadset plug\nheadset unplug");
  // Three route changes were queued, yet one message and one record are expected: the first change
  // ends the test, and those behind it must find it ended.
  EXPECT_EQ(messages(), Messages{"*%Hello#Headphone Earpiece#fail#%*"});
  EXPECT_EQ(records(), Records{"M_Headphone Earpiece#Fail"});
  EXPECT_EQ(description(), "Test Failed \n\nHeadset disconnected during the test.");
  EXPECT_TRUE(imageView("headphone_earpiece_fail"));
  EXPECT_FALSE(playingNow(kSound));
  EXPECT_EQ(countText(), "");
  // The failure page stays for three seconds. 2999 ms is the last moment at which the next test
  // must not have announced itself.
  advance(2999);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(countText(), "");  // the count was cancelled
  advance(1);
  EXPECT_EQ(messages(), Messages{"*%Hello#Vibration#Running#%*"});
  EXPECT_EQ(title(), "Vibration");
  // Runs well past the time at which the stopped sound would have finished and asked, so a
  // leftover timer would show up as a second record or a changed page.
  advance(10000);
  EXPECT_EQ(records(), Records{"M_Headphone Earpiece#Fail"});
  EXPECT_EQ(description(), "Tap the icon to start Vibration test\n\nVibration should be ON.");
}

TEST_F(HeadphoneEarpieceTest, SkipDropsTheRouteObserverAndASecondRunShowsTheIconAgain) {
  // The same test is listed twice, so the second run has to undo whatever the first left on the
  // runner, such as a hidden icon.
  ASSERT_TRUE(start("M_Headphone Earpiece#M_Headphone Earpiece#G_Overall Grading#"));
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#Headphone Earpiece#Skip#%*",
                                  "*%Hello#Headphone Earpiece#Running#%*"}));
  EXPECT_EQ(records(), Records{"M_Headphone Earpiece#Skip"});
  EXPECT_FALSE(runner->HeadphoneEarpieceButton->hidden);
  EXPECT_TRUE(iconButton("headphone_earpiece"));
  EXPECT_TRUE(hasButtonTitled("Skip"));
  // One and not two: the skipped run's observer has to go before the second run adds its own, or
  // each route change would be handled twice.
  EXPECT_EQ(routeObservers(), 1u);

  op("headset plug");
  op("tap \"headphone_earpiece\"");
  // Five seconds of sound and the quarter second after it, which brings the prompt that holds
  // Retry.
  advance(5250);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), (Messages{"*%Hello#Headphone Earpiece#Running#%*"}));
  EXPECT_EQ(description(), kTap);
  EXPECT_TRUE(iconButton("headphone_earpiece"));
  EXPECT_TRUE(hasButtonTitled("Skip"));
  EXPECT_EQ(playbacksOf(kSound).size(), 1u);  // nothing plays before the tap
}

}  // namespace
}  // namespace dvz::apptest
