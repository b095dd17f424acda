// The microphone tests never judge a microphone by something it did not record: the first
// recording configures the session that records, a playback plays only its own attempt's
// recording, and the test reaches its prompt whatever inputs the device lists.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "platform/foundation/console.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
const std::string kMicFile = "Micrecording.m4a";

class MicrophoneMendsTest : public AudioTestFixture {};

TEST_F(MicrophoneMendsTest, TheFirstRecordingOfARunnerConfiguresTheSharedSession) {
  struct Case {
    const char* list;
    const char* icon;
    const char* file;
    double hz;
  };
  const Case cases[] = {
      {"M_Microphone#G_Overall Grading#", "microphone", "Micrecording.m4a", 1000},
      {"M_Microphone Headset#G_Overall Grading#", "HeadSet_Microphone", "headphone_recording.m4a",
       kHeadsetVoiceHz},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    resetEverything();
    audio().headsetPlugged = std::string(c.icon) == "HeadSet_Microphone";
    ASSERT_TRUE(startManual(c.list));
    // An earlier sound test left the shared session playing only.
    AVAudioSession::sharedInstance()->setCategory(AVAudioSessionCategoryPlayback);
    op(std::string("tap \"") + c.icon + "\"");
    ASSERT_EQ(recordingsOf(c.file).size(), 1u);
    advance(9000);
    const auto sound = decode(documentsPath(c.file));
    ASSERT_TRUE(sound);
    EXPECT_GT(toneAmplitude(*sound, c.hz, 0.2, 0.9), 0.3);
  }
}

TEST_F(MicrophoneMendsTest, AMicrophoneThatRecordedNothingIsNeverJudgedOnAnEarlierRecording) {
  // The primary microphone records; the rear one is missing, so its test records nothing.
  ASSERT_TRUE(startManual("M_Microphone#M_Microphone Rear#G_Overall Grading#"));
  op("tap \"microphone\"");
  advance(3500);
  op("tap \"Yes\"\nmicrophone back missing\ntap \"camera_mic\"");
  ASSERT_EQ(recordingsOf(kMicFile).size(), 1u);
  advance(1100);
  EXPECT_EQ(playbacksOf(kMicFile).size(), 1u);  // the first test's playback only
  EXPECT_TRUE(Console::contains("Nothing was recorded to play"));
  advance(2400);
  EXPECT_EQ(alertText(), "Microphone (Rear) / Is rear microphone working?");
  op("tap \"No\"");
  EXPECT_EQ(records(), (std::vector<std::string>{"M_Microphone#Pass", "M_Microphone Rear#Fail"}));
}

TEST_F(MicrophoneMendsTest, AFailedRecorderOrPlaybackPlaysNothingInsteadOfAnEarlierSound) {
  struct Case {
    const char* label;
    std::optional<NSError> AudioHardware::*failure;
    std::int64_t atMs;  // after the second tap
    std::size_t recordings;
  };
  const Case cases[] = {
      {"no recorder", &AudioHardware::recorderError, 0, 1},
      {"no player", &AudioHardware::playerError, 500, 2},
      {"no playback category", &AudioHardware::categoryError, 500, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    resetEverything();
    ASSERT_TRUE(startManual("M_Microphone#M_Microphone#G_Overall Grading#"));
    op("tap \"microphone\"");
    advance(3500);
    op("tap \"Yes\"");
    ASSERT_EQ(playbacksOf(kMicFile).size(), 1u);
    const auto failure = NSError{NSOSStatusErrorDomain, 1, "refused"};
    if (c.atMs == 0) audio().*c.failure = failure;
    op("tap \"microphone\"");
    advance(c.atMs);
    audio().*c.failure = failure;
    advance(1100 - c.atMs);
    EXPECT_EQ(recordingsOf(kMicFile).size(), c.recordings);  // no earlier recorder restarted
    EXPECT_EQ(playbacksOf(kMicFile).size(), 1u);
    EXPECT_TRUE(Console::contains("refused") || Console::contains("Nothing was recorded to play"));
    advance(2400);
    EXPECT_EQ(alertText(), "Microphone / Is microphone working?");
  }
}

TEST_F(MicrophoneMendsTest, WithoutAListOfInputsTheTestStillReachesItsPrompt) {
  for (const bool noList : {true, false}) {
    SCOPED_TRACE(noList ? "no list" : "an empty list");
    resetEverything();
    if (noList) {
      audio().inputs.reset();
    } else {
      audio().inputs->clear();
    }
    ASSERT_TRUE(startManual("M_Microphone#G_Overall Grading#"));
    messages();
    op("tap \"microphone\"");
    EXPECT_TRUE(audio().recordings.empty());
    advance(3499);
    EXPECT_FALSE(frontAlert());
    advance(1);
    EXPECT_EQ(alertText(), "Microphone / Is microphone working?");
    op("tap \"No\"");
    EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#fail#%*"});
  }
}

}  // namespace
}  // namespace dvz::apptest
