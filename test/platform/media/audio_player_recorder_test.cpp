// Players and recorders on the virtual clock: what the speaker plays is what a working microphone
// records, into a real AAC file.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_media_fixture.h"
#include "platform/foundation/bundle.h"
#include "platform/foundation/disk_hardware.h"
#include "platform/media/audio_file.h"
#include "platform/media/audio_player.h"
#include "platform/media/audio_recorder.h"
#include "support/tone_analysis.h"

namespace dvz {
namespace {

using apptest::decode;
using apptest::toneAmplitude;

// Mono AAC at 12 kHz. That rate can carry tones below 6 kHz, so the 1000 Hz tone looked for in the
// recordings fits well inside it.
const AudioSettings kMicSettings = {{AVFormatIDKey, kAudioFormatMPEG4AAC},
                                    {AVSampleRateKey, 12000},
                                    {AVNumberOfChannelsKey, 1},
                                    {AVEncoderAudioQualityKey, AVAudioQualityHigh}};

// Grants the microphone permission up front, so a test about a refused one has to set that itself.
class AudioPlayerRecorderTest : public AudioMediaTest {
 protected:
  AudioPlayerRecorderTest() {
    audio().recordPermission = AVAudioSessionRecordPermission::Granted;
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
  // caller gets null, with the reason already in the test output.
  std::shared_ptr<AVAudioPlayer> micTest() {
    NSErrorPtr error;
    auto player = AVAudioPlayer::initWithContentsOfURL_error(
        *NSBundle::mainBundle().URLForResource_withExtension("MicTest", "mp3"), &error);
    EXPECT_TRUE(player) << (error ? error->localizedDescription : "");
    return player;
  }
  // A recorder on a file of this test's own (tests run side by side).
  std::shared_ptr<AVAudioRecorder> recorder() {
    path = testing::TempDir() + "/" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + ".m4a";
    // Both calls within a test and the rows of a table share one test name and thus one path.
    // Removing the file first means that whatever is found there later comes from the latest
    // recorder.
    std::filesystem::remove(path);
    return AVAudioRecorder::initWithURL_settings_error(*NSURL::fileURLWithPath(path), kMicSettings,
                                                       nullptr);
  }
  void advanceMs(std::int64_t ms) { queue_.advance(milliseconds(ms)); }

  std::string path;
};

TEST_F(AudioPlayerRecorderTest, APlayerKnowsItsLengthFromTheFileAndEndsByItselfOrWhenStopped) {
  auto player = micTest();
  ASSERT_TRUE(player);
  EXPECT_NEAR(player->duration(), 5.0, 0.1);
  EXPECT_FALSE(player->isPlaying());
  ASSERT_TRUE(player->play());
  EXPECT_EQ(audioActivityLines(), std::vector<std::string>{"playing MicTest.mp3 on Speaker"});
  // 4.9 s and then 5.1 s lie on either side of the 5.0 s length, so the player must end by itself
  // between the two checks.
  advanceMs(4900);
  EXPECT_TRUE(player->isPlaying());
  advanceMs(200);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(audioActivityLines().empty());

  player->play();
  advanceMs(1000);
  player->stop();
  EXPECT_FALSE(player->isPlaying());
  player->play();
  // No time passes between play() and this reset, so the third playback has to end at the very
  // moment it started. An end that was never set by the destructor would show up below.
  player.reset();  // a player that goes away stops
  ASSERT_EQ(audio().playbacks.size(), 3u);
  EXPECT_EQ(audio().playbacks[1].end - audio().playbacks[1].start, milliseconds(1000));
  EXPECT_EQ(audio().playbacks[2].end, audio().playbacks[2].start);
}

TEST_F(AudioPlayerRecorderTest, APlayerCannotBeMadeOfAMissingFileOrWhenTheDeviceRefuses) {
  NSErrorPtr error;
  EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL_error(
      *NSURL::fileURLWithPath(testing::TempDir() + "/none.m4a"), &error));
  ASSERT_TRUE(error);
  EXPECT_FALSE(error->localizedDescription.empty());
  // The second attempt uses a file that does exist, so the failure can only come from the
  // simulated device, and its message has to reach the caller unchanged.
  audio().playerError = NSError{NSOSStatusErrorDomain, 1, "no player today"};
  EXPECT_FALSE(AVAudioPlayer::initWithContentsOfURL_error(
      *NSBundle::mainBundle().URLForResource_withExtension("MicTest", "mp3"), &error));
  EXPECT_EQ(error->localizedDescription, "no player today");
}

TEST_F(AudioPlayerRecorderTest, AWorkingMicrophoneRecordsWhatTheSpeakerPlaysIntoARealAacFile) {
  // Recording needs a category that takes input, and the speaker option sends the player to the
  // loudspeaker, where the microphone can pick it up.
  shared()->setCategory(AVAudioSessionCategoryPlayAndRecord,
                        AVAudioSessionCategoryOptionDefaultToSpeaker);
  auto rec = recorder();
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->settings(), kMicSettings);
  ASSERT_TRUE(rec->record());
  auto player = micTest();
  // 300 ms of silence before the player starts and 800 ms of tone after it make the 1.1 s expected
  // of the file.
  advanceMs(300);
  player->play();
  EXPECT_EQ(audioActivityLines(), (std::vector<std::string>{"playing MicTest.mp3 on Speaker",
                                                            "recording AWorkingMicrophoneRecordsWhatTheSpeakerPlaysIntoARealAacFile.m4a from Bottom"}));
  advanceMs(800);
  rec->stop();
  EXPECT_FALSE(rec->isRecording());
  const auto sound = decode(path);
  ASSERT_TRUE(sound);
  EXPECT_NEAR(sound->durationSeconds(), 1.1, 0.1);
  EXPECT_LT(toneAmplitude(*sound, 1000, 0.05, 0.25), 0.02);  // before the tone began
  // The tone fills 0.3 s to 1.1 s of the recording. Both windows keep clear of its start, so an
  // edge smeared by the AAC coding does not blur the result.
  EXPECT_GT(toneAmplitude(*sound, 1000, 0.4, 1.0), 0.3);
}

TEST_F(AudioPlayerRecorderTest, WhatEachMicrophoneHears) {
  struct Case {
    const char* label;
    std::function<void(AudioHardware&)> setUp;
    double micTest;  // the least (or, when 0, the most) amplitude of the tone
    // Read like micTest, but for the headset's voice frequency. The headset row, with 0 and 0.3,
    // thus demands the voice and the absence of the player's tone.
    double voice;
  };
  const Case cases[] = {
      {"a dead bottom microphone",
       [](AudioHardware&) { setMicrophoneState("bottom", MicrophoneState::Dead); }, 0, 0},
      {"another dead microphone",
       [](AudioHardware&) { setMicrophoneState("back", MicrophoneState::Dead); }, 0.3, 0},
      {"the headset", [](AudioHardware& a) { a.headsetPlugged = true; }, 0, 0.3},
      {"a dead headset",
       [](AudioHardware& a) {
         a.headsetPlugged = true;
         a.headsetMicrophone = MicrophoneState::Dead;
       },
       0, 0},
      {"no permission",
       [](AudioHardware& a) { a.recordPermission = AVAudioSessionRecordPermission::Denied; }, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Starts each row from fresh hardware; otherwise the headset plugged in by one row would still
    // be plugged in for the "no permission" row.
    audio() = AudioHardware{};
    audio().recordPermission = AVAudioSessionRecordPermission::Granted;
    c.setUp(audio());
    shared()->setCategory(AVAudioSessionCategoryPlayAndRecord,
                          AVAudioSessionCategoryOptionDefaultToSpeaker);
    auto rec = recorder();
    // Starting succeeds in every row, even without permission or with a dead microphone. What
    // differs is the sound in the file, which must still be a readable one.
    ASSERT_TRUE(rec->record());
    auto player = micTest();
    player->play();
    advanceMs(1000);
    rec->stop();
    player->stop();
    const auto sound = decode(path);
    ASSERT_TRUE(sound);
    // The window leaves out the first 0.2 s and the last 0.1 s of the one-second recording, so
    // only the steady part is measured.
    const double tone = toneAmplitude(*sound, 1000, 0.2, 0.9);
    const double voice = toneAmplitude(*sound, kHeadsetVoiceHz, 0.2, 0.9);
    if (c.micTest > 0) EXPECT_GT(tone, c.micTest); else EXPECT_LT(tone, 0.02);
    if (c.voice > 0) EXPECT_GT(voice, c.voice); else EXPECT_LT(voice, 0.02);
  }
}

TEST_F(AudioPlayerRecorderTest, ARecorderNeedsAnInputCategoryAndSettingsItCanWrite) {
  auto rec = recorder();
  ASSERT_TRUE(rec);
  EXPECT_FALSE(rec->record());  // solo ambient takes no input
  advanceMs(100);
  // Stopping a recorder that never started must be harmless and must not leave an empty file
  // behind.
  rec->stop();
  EXPECT_FALSE(std::filesystem::exists(path));

  // Each entry spoils one thing: a format other than AAC, a rate of 12345, three channels. They
  // are refused when the recorder is made, before any call to record().
  for (const AudioSettings& settings :
       {AudioSettings{{AVFormatIDKey, 0x6C70636D /* 'lpcm' */}},
        AudioSettings{{AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVSampleRateKey, 12345}},
        AudioSettings{{AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVNumberOfChannelsKey, 3}}}) {
    NSErrorPtr error;
    EXPECT_FALSE(AVAudioRecorder::initWithURL_settings_error(*NSURL::fileURLWithPath(path),
                                                             settings, &error));
    EXPECT_TRUE(error);
  }
  audio().recorderError = NSError{NSOSStatusErrorDomain, 1, "no recorder today"};
  NSErrorPtr error;
  EXPECT_FALSE(AVAudioRecorder::initWithURL_settings_error(*NSURL::fileURLWithPath(path),
                                                           kMicSettings, &error));
  EXPECT_EQ(error->localizedDescription, "no recorder today");
}

TEST_F(AudioPlayerRecorderTest, ANewRecordingReplacesTheOldFileAndARecorderThatGoesLeavesNone) {
  shared()->setCategory(AVAudioSessionCategoryPlayAndRecord);
  auto first = recorder();
  first->record();
  advanceMs(2000);
  first->stop();
  ASSERT_TRUE(decode(path));
  EXPECT_NEAR(decode(path)->durationSeconds(), 2.0, 0.1);

  auto second = recorder();
  second->record();
  EXPECT_FALSE(std::filesystem::exists(path));  // the old one is gone while recording
  advanceMs(500);
  // Goes away without stop(), so the half-second is dropped. The log still lists the recording,
  // marked as not written.
  second.reset();
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(audio().recordings.size(), 2u);
  EXPECT_TRUE(audio().recordings[0].written);
  EXPECT_FALSE(audio().recordings[1].written);
  EXPECT_TRUE(audioActivityLines().empty());
}

TEST_F(AudioPlayerRecorderTest, PlayersOfOneFileShareItsSoundAndAChangedFileIsReadAfresh) {
  auto first = micTest();
  auto second = micTest();
  ASSERT_TRUE(first && second);
  first->play();
  second->play();
  ASSERT_EQ(audio().playbacks.size(), 2u);
  // Compares addresses, not samples: both players must hold the same decoded sound and not equal
  // copies of it.
  EXPECT_EQ(audio().playbacks[0].sound.get(), audio().playbacks[1].sound.get());

  // The same name written over with a shorter sound, while players of the old one are still about.
  const std::string file = testing::TempDir() + "/shared-sound.m4a";
  PcmSound tone;
  tone.sampleRate = 12000;
  // 12000 samples at 12000 a second make one second; the later resize to 3000 leaves a quarter of
  // a second.
  tone.samples.assign(12000, 0.25f);
  ASSERT_TRUE(writeAudioFile(file, AudioFileKind::Mpeg4Aac, tone, 1, 33000, nullptr));
  const auto longer = AVAudioPlayer::initWithContentsOfURL_error(*NSURL::fileURLWithPath(file), nullptr);
  tone.samples.resize(3000);
  ASSERT_TRUE(writeAudioFile(file, AudioFileKind::Mpeg4Aac, tone, 1, 33000, nullptr));
  // Opened while `longer` still holds the old sound. Sharing by file name alone would hand that
  // one out again, and the length would read 1.0 and not 0.25.
  const auto shorter = AVAudioPlayer::initWithContentsOfURL_error(*NSURL::fileURLWithPath(file), nullptr);
  ASSERT_TRUE(longer && shorter);
  EXPECT_NEAR(longer->duration(), 1.0, 0.1);
  EXPECT_NEAR(shorter->duration(), 0.25, 0.1);
  std::filesystem::remove(file);
}

TEST_F(AudioPlayerRecorderTest, TheLogOfPlaybacksStaysBoundedAndKeepsWhatStillPlays) {
  auto playing = micTest();
  ASSERT_TRUE(playing);
  playing->play();
  const std::uint64_t longest = audio().playbacks.back().id;
  // No virtual time passes in this loop, so the first player is still at its beginning after 300
  // short passes.
  for (int i = 0; i < 300; ++i) {
    auto player = micTest();
    player->play();
    player->stop();
  }
  // The extra one is the playback still going on: it stays at the front as the oldest entry,
  // beyond the ones kept for their recency.
  EXPECT_LE(audio().playbacks.size(), AudioHardware::kPlaybackLogLength + 1);
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_EQ(audio().playbacks.front().id, longest);
  // The latest passes are the ones kept.
  EXPECT_EQ(audio().playbacks.back().id, audio().nextActivityId - 1);
  // Longer than the 5 s file: the playback that outlived the trimming must still end by itself.
  advanceMs(6000);
  EXPECT_FALSE(playing->isPlaying());
}

TEST_F(AudioPlayerRecorderTest, AFullDiskLetsNoRecordingStartOrBeKept) {
  shared()->setCategory(AVAudioSessionCategoryPlayAndRecord);
  auto rec = recorder();
  ASSERT_TRUE(rec);
  simulatedHardware<DiskHardware>().diskFull = true;
  EXPECT_FALSE(rec->record());
  EXPECT_FALSE(rec->isRecording());
  EXPECT_TRUE(audio().recordings.empty());
  EXPECT_FALSE(std::filesystem::exists(path));

  // A disk that fills up while the recorder records: the file cannot be finished and is not left.
  simulatedHardware<DiskHardware>().diskFull = false;
  // The same recorder can be started once there is room again; the refused attempt left no entry,
  // so this is the first in the log.
  ASSERT_TRUE(rec->record());
  advanceMs(1000);
  simulatedHardware<DiskHardware>().diskFull = true;
  rec->stop();
  ASSERT_EQ(audio().recordings.size(), 1u);
  EXPECT_FALSE(audio().recordings[0].written);
  EXPECT_FALSE(std::filesystem::exists(path));
  simulatedHardware<DiskHardware>().diskFull = false;
}

}  // namespace
}  // namespace dvz
