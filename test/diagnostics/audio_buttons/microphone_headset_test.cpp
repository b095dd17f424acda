// Microphone Headset through the runner: the headset's readiness, the nine-second recording and
// playback, the prompt, and a headset that goes while it records.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "platform/foundation/notification_center.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
const std::string kTap = "Tap the icon to start Microphone Headset test";
const std::string kFile = "headphone_recording.m4a";

// Fixture for the Microphone Headset page. A run has two taps by the operator, one on the icon to
// record and one on Play to listen, and the prompt follows the playback.
class MicrophoneHeadsetTest : public AudioTestFixture {
 protected:
  bool start(const std::string& list = "M_Microphone Headset#G_Overall Grading#") {
    if (!startManual(list)) return false;
    // Reads and drops the messages sent so far, so that the tests compare only what follows the
    // start.
    messages();
    return true;
  }
  bool iconEnabled() { return runner->HeadsetMicButton->enabled; }
};

TEST_F(MicrophoneHeadsetTest, TheIconFollowsTheHeadsetBeforeTheTap) {
  ASSERT_TRUE(start());
  EXPECT_EQ(title(), "Microphone Headset");
  EXPECT_EQ(description(), "Connect earphone to the device.");
  EXPECT_FALSE(iconEnabled());
  EXPECT_EQ(routeObservers(), 1u);  // one per output of the route
  op("headset plug");
  EXPECT_TRUE(iconEnabled());
  EXPECT_EQ(description(), kTap);
  op("headset unplug");
  EXPECT_FALSE(iconEnabled());
  EXPECT_EQ(description(), "Connect earphone to the device.");
}

TEST_F(MicrophoneHeadsetTest, RecordsNineSecondsPlaysTheRecordingOnPlayAndAsks) {
  // The headset is in before the page opens, so the icon has to be ready without any route change.
  audio().headsetPlugged = true;
  ASSERT_TRUE(start());
  EXPECT_TRUE(iconEnabled());
  EXPECT_EQ(description(), kTap);
  op("tap \"HeadSet_Microphone\"");
  EXPECT_EQ(description(), "Speak near to headset microphone for 10 seconds.");
  // This count runs down from nine, while the playback count further on runs up.
  EXPECT_EQ(countText(), "Recording: 00:09");
  EXPECT_FALSE(hasButtonTitled("Skip"));
  ASSERT_EQ(recordingsOf(kFile).size(), 1u);
  EXPECT_EQ(recordingsOf(kFile)[0].source, "Headset Microphone");
  EXPECT_NE(screen().find("~ recording headphone_recording.m4a from Headset Microphone ~"),
            std::string::npos);
  // One millisecond before the end the count still reads 00:01. At 9000 ms the text is cleared, so
  // 00:00 is never expected.
  advance(8999);
  EXPECT_EQ(countText(), "Recording: 00:01");
  EXPECT_FALSE(hasButtonTitled("Play"));
  advance(1);
  EXPECT_EQ(countText(), "");
  // The file has to be finished by the time Play is offered, since Play reads this same file.
  EXPECT_TRUE(recordingsOf(kFile)[0].written);
  EXPECT_TRUE(hasButtonTitled("Play"));
  EXPECT_EQ(description(), "Tap on Play Button to play recorded sound.");
  EXPECT_EQ(routeObservers(), 0u);

  advance(5000);  // the operator takes their time
  op("tap \"Play\"");
  EXPECT_EQ(description(), "Playing recorded sound.");
  // The playback count starts at one, so it runs one ahead of the full seconds passed: 00:09 after
  // 8999 ms, 00:10 at 9000 ms.
  EXPECT_EQ(countText(), "Playing: 00:01");
  EXPECT_TRUE(playingNow(kFile));
  EXPECT_EQ(playbacksOf(kFile)[0].outputNames, "Headphones");
  // The route observer went with the end of the recording, so losing the headset now must not fail
  // the test.
  op("headset unplug");  // not watched during the playback
  EXPECT_TRUE(messages().empty());
  advance(8999);
  EXPECT_EQ(countText(), "Playing: 00:09");
  advance(1);
  EXPECT_EQ(countText(), "Playing: 00:10");
  EXPECT_EQ(description(), "Kindly Confirm the headset's mic test result.");
  EXPECT_FALSE(playingNow(kFile));
  advance(999);
  EXPECT_FALSE(frontAlert());
  // The prompt comes one second after the playback ends, 9000 + 1000 = 10000 ms after the tap on
  // Play.
  advance(1);
  EXPECT_EQ(alertText(), "Microphone Headset / Is headset microphone working?");
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone Headset#pass#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone Headset#Pass"});

  // The headset's microphone heard the operator's voice.
  const auto sound = decode(documentsPath(kFile));
  ASSERT_TRUE(sound);
  EXPECT_NEAR(sound->durationSeconds(), 9.0, 0.1);
  // Looks for the tone at the headset voice's own frequency. The built-in microphone is tested
  // with a different one, so a recording from the wrong input would not pass.
  EXPECT_GT(toneAmplitude(*sound, kHeadsetVoiceHz, 1.0, 8.0), 0.3);
}

TEST_F(MicrophoneHeadsetTest, UnpluggingWhileRecordingFailsOnceAndStartsTheNextTestThreeSecondsLater) {
  audio().headsetPlugged = true;
  ASSERT_TRUE(start("M_Microphone Headset#M_Microphone#G_Overall Grading#"));
  op("tap \"HeadSet_Microphone\"");
  advance(4000);
  // One unplug may bring several route changes; they are all queued before the first is handled.
  opAtOnce("headset unplug\nheadset plug\nheadset unplug");
  // Only the first of the three queued changes may report; the others arrive when the test has
  // already failed.
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone Headset#fail#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone Headset#Fail"});
  EXPECT_EQ(description(), "Test Failed \n\nHeadset disconnected during the test.");
  EXPECT_TRUE(imageView("Headset_Microphone_Fail"));
  // The microphone stops with the test.
  ASSERT_EQ(recordingsOf(kFile).size(), 1u);
  EXPECT_TRUE(recordingsOf(kFile)[0].end);
  // Stopping early still closes the recording and writes its file.
  EXPECT_TRUE(recordingsOf(kFile)[0].written);
  EXPECT_EQ(screen().find("~ recording"), std::string::npos);
  advance(2999);
  EXPECT_TRUE(messages().empty());
  advance(1);
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#Running#%*"});
  EXPECT_EQ(title(), "Microphone");
  // Goes past the nine seconds the recording would have lasted, so a timer that survived the
  // failure would leave a second record here.
  advance(10000);
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone Headset#Fail"});
}

TEST_F(MicrophoneHeadsetTest, WithoutMicrophoneAccessItEndsAsDeniedAfterThreeSeconds) {
  audio().headsetPlugged = true;
  ASSERT_TRUE(start());
  // The permission changes after the page has opened, so it is the tap that has to find access
  // missing.
  op("permission microphone undetermined\ntap \"HeadSet_Microphone\"");
  EXPECT_EQ(description(), "Microphone permission denied.");
  EXPECT_TRUE(imageView("Headset_Microphone_Fail"));
  // Nothing may be recorded without access, not even an empty attempt.
  EXPECT_TRUE(audio().recordings.empty());
  advance(2999);
  EXPECT_TRUE(messages().empty());
  advance(1);
  // Denied is a result of its own, separate from fail, and is sent only after the explanation has
  // been on the page for three seconds.
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone Headset#Denied#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone Headset#Denied"});
  EXPECT_FALSE(runner->bRetap);
}

TEST_F(MicrophoneHeadsetTest, SkipTakesTheRouteObserverAwayAndRetryShowsTheIconAgain) {
  ASSERT_TRUE(start());
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone Headset#Skip#%*"});
  EXPECT_EQ(routeObservers(), 0u);

  // The second half begins afresh, so the counts of recordings and messages below belong to the
  // retried run alone.
  resetEverything();
  audio().headsetPlugged = true;
  ASSERT_TRUE(start());
  op("tap \"HeadSet_Microphone\"");
  advance(9000);
  op("tap \"Play\"");
  // Nine seconds of playback and one more until the prompt, which offers Retry.
  advance(10000);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone Headset#Running#%*"});
  EXPECT_TRUE(pageShown());
  EXPECT_EQ(description(), kTap);
  EXPECT_TRUE(hasButtonTitled("Skip"));
  EXPECT_FALSE(runner->HeadsetMicButton->hidden);
  // The one recording is that of the first attempt: Retry brings back the icon and waits for a new
  // tap.
  EXPECT_EQ(recordingsOf(kFile).size(), 1u);  // no recording before the tap
}

}  // namespace
}  // namespace dvz::apptest
