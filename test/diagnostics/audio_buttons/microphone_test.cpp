// Microphone, Microphone Rear and Microphone Secondary, run through the runner from a station's
// list on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_test_fixture.h"
#include "diagnostics/audio_buttons/microphone_view.h"
#include "platform/foundation/console.h"
#include "platform/media/audio_recorder.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;

// Takes one microphone entry of a station's list from its tap to its record. Each test starts the
// entry through the runner, taps the icon or "Skip", moves the virtual clock, and compares what
// the simulated audio hardware logged, what the page shows and what was sent and recorded.
// messages() returns what came since its last call, so a test reads "Running" first and later sees
// just the result, while records() keeps what it holds. Changes to the simulated device must come
// before the step that reads them, and after resetEverything() in tests that loop over several
// cases.
class MicrophoneTest : public AudioTestFixture {
 protected:
  // Starts `name` alone in the list and taps its icon; the time of the tap.
  void startAndTap(const std::string& name, const std::string& icon = "microphone") {
    // A failed ASSERT here leaves this helper and not the test, since gtest's ASSERT macros just
    // return from the function they stand in.
    ASSERT_TRUE(startManual("M_" + name + "#G_Overall Grading#"));
    // Reading the messages here also takes "Running" out of the way, so a later check for "pass"
    // or "fail" can demand a list of exactly one.
    ASSERT_EQ(messages(), Messages{"*%Hello#" + name + "#Running#%*"});
    op("tap \"" + icon + "\"");
  }
  // A second recording goes under the same name, so recordingsOf(micFile) lists every run in order
  // while the file on disk can hold just the latest.
  const std::string micFile = "Micrecording.m4a";
};

// The run counted from the tap: recording and tone start at 0 ms, the recorder stops and its
// playback starts at 1100 ms, and the prompt replaces the page at 3500 ms. Each border is checked
// one millisecond before and right at it.
TEST_F(MicrophoneTest, RecordsTheToneForElevenHundredMsPlaysItBackAndAsks) {
  startAndTap("Microphone");
  // The tap: the recorder on the bottom microphone, the tone on the loudspeaker.
  ASSERT_EQ(recordingsOf(micFile).size(), 1u);
  EXPECT_EQ(recordingsOf(micFile)[0].source, "Bottom");
  EXPECT_EQ(recordingsOf(micFile)[0].path, documentsPath(micFile));
  ASSERT_EQ(playbacksOf("MicTest.mp3").size(), 1u);
  EXPECT_EQ(playbacksOf("MicTest.mp3")[0].outputNames, "Speaker");
  EXPECT_NE(screen().find("~ recording Micrecording.m4a from Bottom ~"), std::string::npos);
  EXPECT_NE(screen().find("~ playing MicTest.mp3 on Speaker ~"), std::string::npos);
  EXPECT_TRUE(Console::contains("Bottom"));  // the sources are printed as they are visited
  // The left label goes with the recording and the right one with the playback; the two swap at
  // 1100 ms, which is checked again below.
  EXPECT_FALSE(runner->cutomImageForMicrophone->hidden);
  EXPECT_FALSE(runner->cutomImageForMicrophone->leftPlayingLabel.lock()->hidden);

  advance(1099);
  // `end` is empty as long as the recorder runs, so it tells a running recording from a finished
  // one.
  EXPECT_FALSE(recordingsOf(micFile)[0].end);
  advance(1);
  EXPECT_TRUE(recordingsOf(micFile)[0].end);
  EXPECT_TRUE(playingNow(micFile));
  EXPECT_NE(screen().find("~ playing Micrecording.m4a on Speaker ~"), std::string::npos);
  EXPECT_FALSE(runner->cutomImageForMicrophone->rightPlayingLabel.lock()->hidden);
  EXPECT_TRUE(runner->cutomImageForMicrophone->leftPlayingLabel.lock()->hidden);

  // The playback gets 2400 ms: 1100 + 2400 = 3500 ms after the tap, the figure the other tests
  // advance by in one go.
  advance(2399);
  EXPECT_FALSE(frontAlert());
  advance(1);
  EXPECT_FALSE(playingNow(micFile));
  EXPECT_FALSE(pageShown());
  EXPECT_EQ(alertText(), "Microphone / Is microphone working?");
  op("tap \"Yes\"");
  // The message spells the result "pass" and the record spells it "Pass"; the two are separate
  // formats and both are compared exactly.
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#pass#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone#Pass"});

  // A real AAC recording of what the microphone heard: the tone.
  const auto sound = decode(documentsPath(micFile));
  ASSERT_TRUE(sound);
  EXPECT_NEAR(sound->durationSeconds(), 1.1, 0.1);
  // The window from 0.1 to 1.0 s leaves out both ends of the 1.1 s recording, so a soft start or
  // encoder padding does not pull the amplitude down.
  EXPECT_GT(toneAmplitude(*sound, 1000, 0.1, 1.0), 0.3);
}

// Silence does not stop the run: the file is written, played back and asked about as usual, and it
// is the operator's "No" that makes the failure.
TEST_F(MicrophoneTest, ADeadMicrophoneRecordsSilenceAndNoTakesTheFailure) {
  // Set before the tap, because the recording starts with it. This is the first source of the
  // first input, the one the plain Microphone test uses on the default device.
  audio().inputs->front().dataSources->front().state = MicrophoneState::Dead;  // "Bottom"
  startAndTap("Microphone");
  advance(3500);
  op("tap \"No\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#fail#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone#Fail"});
  const auto sound = decode(documentsPath(micFile));
  ASSERT_TRUE(sound);
  // The decoded peak must stay near zero but need not be exactly zero, as AAC is lossy.
  EXPECT_LT(peak(*sound), 0.01);
}

// One row per variant and kind of device. `name` is the list's name and comes back in messages and
// records, while `title` is what the page and the prompt show; for Rear and Secondary the two
// differ.
struct Variant {
  const char* label;
  const char* name;
  const char* title;
  const char* icon;
  const char* machine;
  std::vector<std::string> sources;  // the device's data sources; empty: the built-in ones
  const char* description;
  // The sources in the order they were recorded from, one entry per recording started by the
  // single tap.
  std::vector<std::string> recordedFrom;
  const char* prompt;
};

TEST_F(MicrophoneTest, EachVariantItsPageItsMicrophoneAndItsPrompt) {
  // The order counts: sources are visited as listed, so Secondary on an iPad is expected to record
  // "Top" before "Right". The iPod row borrows the same list.
  const std::vector<std::string> ipad = {"Front", "Top", "Right", "Back"};
  const Variant variants[] = {
      {"Microphone, iPhone", "Microphone", "Microphone", "microphone", "iPhone14,5", {},
       "Tap the icon to start Microphone test", {"Bottom"}, "Is microphone working?"},
      {"Microphone, iPad", "Microphone", "Microphone", "microphone", "iPad13,1", ipad,
       "Tap the icon to start Microphone test", {"Front"}, "Is microphone working?"},
      {"Microphone, iPod", "Microphone", "Microphone", "microphone", "iPod9,1", ipad,
       "Tap the icon to start Microphone test", {"Front"}, "Is microphone working?"},
      {"Rear, iPhone", "Microphone Rear", "Microphone (Rear)", "camera_mic", "iPhone14,5", {},
       "Tap the icon to start Microphone (Rear) test\n\nDevice should not be in silent mode.",
       {"Back"}, "Is rear microphone working?"},
      {"Rear, iPhone 5", "Microphone Rear", "Microphone (Rear)", "camera_mic", "iPhone5,1", {},
       "Tap the icon to start Microphone (Rear) test\n\nDevice should not be in silent mode.",
       {"Back"}, "Is rear microphone working?"},
      {"Rear, iPad", "Microphone Rear", "Microphone (Rear)", "camera_mic", "iPad13,1", ipad,
       "Tap the icon to start Microphone (Rear) test\n\nDevice should not be in silent mode.",
       {"Back"}, "Is rear microphone working?"},
      {"Secondary, iPhone", "Microphone Secondary", "Microphone (Secondary)", "microphone",
       "iPhone14,5", {}, "Tap the icon to start Microphone (Secondary) test", {"Front"},
       "Is secondary microphone working?"},
      // Both of an iPad's match: each starts the recording anew, the last one is recorded.
      {"Secondary, iPad", "Microphone Secondary", "Microphone (Secondary)", "microphone",
       "iPad13,1", ipad, "Tap the icon to start Microphone (Secondary) test", {"Top", "Right"},
       "Is secondary microphone working?"},
  };
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.label);
    // Must come first in the round: it undoes the machine and the data sources of the row before.
    // The "Rear, iPhone" row, for one, relies on the built-in sources right after a row that
    // replaced them.
    resetEverything();
    currentDeviceInfo().machine = v.machine;
    if (!v.sources.empty()) {
      // Bound by reference so that clearing and refilling changes the simulated input itself; a
      // copy would leave the device with its built-in sources.
      auto& sources = *audio().inputs->front().dataSources;
      sources.clear();
      for (const auto& s : v.sources) sources.push_back({s});
    }
    ASSERT_TRUE(startManual(std::string("M_") + v.name + "#G_Overall Grading#"));
    // Drops the "Running" message, so that the check after "Yes" sees the result alone.
    messages();
    EXPECT_EQ(title(), v.title);
    EXPECT_EQ(description(), v.description);
    ASSERT_TRUE(iconButton(v.icon));
    EXPECT_TRUE(hasButtonTitled("Skip"));
    op(std::string("tap \"") + v.icon + "\"");
    // The tap takes Skip away, so from here on the test can end just through the prompt.
    EXPECT_FALSE(hasButtonTitled("Skip"));
    // A snapshot taken right after the tap, when the last recording is still running; the end of
    // the round asks for the list afresh.
    const auto recordings = recordingsOf(micFile);
    std::vector<std::string> sources;
    for (const auto& r : recordings) sources.push_back(r.source);
    EXPECT_EQ(sources, v.recordedFrom);
    // A recorder that is replaced finishes its recording first: one writer at a time.
    for (std::size_t i = 0; i + 1 < recordings.size(); ++i) {
      // For {"Top", "Right"} the loop runs once: the "Top" recording must be written and must end
      // at the very time "Right" starts. With a single recording it does not run at all.
      EXPECT_TRUE(recordings[i].written);
      EXPECT_EQ(recordings[i].end, recordings[i + 1].start);
    }
    // The tone is started anew with each recording: two playbacks for Secondary on an iPad, one in
    // the other rows.
    EXPECT_EQ(playbacksOf("MicTest.mp3").size(), recordings.size());
    advance(3500);
    // alertText() joins the alert's title and message with " / ", so one comparison covers both.
    EXPECT_EQ(alertText(), std::string(v.title) + " / " + v.prompt);
    op("tap \"Yes\"");
    EXPECT_EQ(messages(), Messages{std::string("*%Hello#") + v.name + "#pass#%*"});
    EXPECT_EQ(records(), std::vector<std::string>{std::string("M_") + v.name + "#Pass"});
    // Asked again after the test has ended, since the last recording was not finished when the
    // snapshot above was taken.
    for (const auto& r : recordingsOf(micFile)) EXPECT_TRUE(r.written);
  }
}

// Access that was never asked for counts the same as access refused: the tap shows the failure
// picture, records nothing, and after 3000 ms the test ends as "Denied" without a prompt.
TEST_F(MicrophoneTest, WithoutMicrophoneAccessEachVariantEndsAsDeniedAfterThreeSeconds) {
  struct Case {
    const char* name;
    const char* icon;
    const char* image;
    AVAudioSessionRecordPermission permission;
  };
  const Case cases[] = {
      {"Microphone", "microphone", "primary_mic_fail", AVAudioSessionRecordPermission::Denied},
      {"Microphone", "microphone", "primary_mic_fail",
       AVAudioSessionRecordPermission::Undetermined},
      {"Microphone Rear", "camera_mic", "camera_mic_not_detected",
       AVAudioSessionRecordPermission::Denied},
      {"Microphone Secondary", "microphone", "secondary_mic_fail",
       AVAudioSessionRecordPermission::Denied},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.permission == AVAudioSessionRecordPermission::Denied
                                            ? " denied"
                                            : " never asked"));
    resetEverything();
    ASSERT_TRUE(startManual(std::string("M_") + c.name + "#G_Overall Grading#"));
    messages();
    // Changed after the start and before the tap, so the page comes up in its normal state with
    // its icon and it is the tap that meets the missing permission.
    audio().recordPermission = c.permission;
    op(std::string("tap \"") + c.icon + "\"");
    EXPECT_EQ(description(), "Microphone permission denied.");
    EXPECT_TRUE(imageView(c.image));
    // Looks at the recordings under any name, not just micFile: the recorder must not have been
    // started at all.
    EXPECT_TRUE(audio().recordings.empty());
    // 2999 + 1 = 3000 ms: the page with the failure picture stays up for the whole time and the
    // result is not sent early.
    advance(2999);
    EXPECT_TRUE(messages().empty());
    advance(1);
    EXPECT_EQ(messages(), Messages{std::string("*%Hello#") + c.name + "#Denied#%*"});
    EXPECT_EQ(records(), std::vector<std::string>{std::string("M_") + c.name + "#Denied"});
    // The denial ends the test by itself, so neither the page nor a question to the operator may
    // be left.
    EXPECT_FALSE(pageShown());
    EXPECT_FALSE(frontAlert());
  }
}

// The check of the model goes before the check of the permission: with both against it, the test
// ends as "NA" and not as "Denied".
TEST_F(MicrophoneTest, TheRearMicrophoneIsNotAvailableOnTheListedModelsEvenWithoutAccess) {
  for (const char* machine : {"iPhone3,1", "iPhone4,1", "iPad2,1"}) {
    SCOPED_TRACE(machine);
    resetEverything();
    currentDeviceInfo().machine = machine;
    ASSERT_TRUE(startManual("M_Microphone Rear#G_Overall Grading#"));
    messages();
    // Access is refused on top of the unsuitable model, which is what makes the order of the two
    // checks visible.
    simulatedHardware<AudioHardware>().recordPermission = AVAudioSessionRecordPermission::Denied;
    op("tap \"camera_mic\"");
    EXPECT_EQ(description(), "Microphone (Rear) is not available.");
    EXPECT_TRUE(imageView("camera_mic_not_detected"));
    EXPECT_FALSE(iconButton("camera_mic"));  // Rear takes its icon off the page
    advance(2999);
    EXPECT_TRUE(messages().empty());
    advance(1);
    EXPECT_EQ(messages(), Messages{"*%Hello#Microphone Rear#NA#%*"});
    EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone Rear#NA"});
  }
}

TEST_F(MicrophoneTest, SkipBeforeTheTapEndsTheTestAsSkipped) {
  ASSERT_TRUE(startManual("M_Microphone#G_Overall Grading#"));
  messages();
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#Skip#%*"});
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone#Skip"});
  // Skip comes before the tap, and nothing is recorded until the tap.
  EXPECT_TRUE(audio().recordings.empty());
}

// Two runs overlap on the clock. The first begins at 0 ms and Retry begins the second at 3600 ms,
// so a step left over from the first run at 4600 ms falls in the middle of the second recording,
// which lasts until 4700 ms.
TEST_F(MicrophoneTest, RetryRecordsAgainAtOnceWithoutSkipAndTheToneOfTheFirstRunStaysItsOwn) {
  startAndTap("Microphone");
  advance(3500);
  // Moves Retry to 3600 ms, 100 ms after the prompt came up.
  advance(100);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#Running#%*"});
  EXPECT_TRUE(pageShown());
  EXPECT_FALSE(hasButtonTitled("Skip"));
  EXPECT_EQ(title(), "Microphone");
  // Two recordings and two tones, though the icon was tapped once: Retry starts the second pair
  // itself.
  ASSERT_EQ(recordingsOf(micFile).size(), 2u);
  ASSERT_EQ(playbacksOf("MicTest.mp3").size(), 2u);
  // The first run's stop step, 4600 ms after its tone began, leaves the new tone playing.
  advance(900);
  EXPECT_TRUE(playingNow("MicTest.mp3"));
  advance(200);  // the second recording ends with the tone in it to its last moment
  const auto sound = decode(documentsPath(micFile));
  ASSERT_TRUE(sound);
  // 4600 ms on the clock is 1.0 s into the second recording, so the window from 0.95 to 1.05 s
  // lies on both sides of the old stop step; a tone cut off there would lower the amplitude.
  EXPECT_GT(toneAmplitude(*sound, 1000, 0.95, 1.05), 0.3);
  advance(2400);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Microphone#pass#%*"});
  // The first run leaves no record of its own: Retry was its answer, so the list holds the second
  // run's result alone.
  EXPECT_EQ(records(), std::vector<std::string>{"M_Microphone#Pass"});
}

// The volume is raised through the slider, so it arrives 10 ms after the tap; without a slider it
// stays where it was.
TEST_F(MicrophoneTest, TheTapTurnsTheVolumeUpToFullTenMsLaterUnlessTheSliderIsMissing) {
  for (const bool slider : {true, false}) {
    SCOPED_TRACE(slider ? "with the slider" : "without the slider");
    resetEverything();
    audio().volumeSlider = slider;
    // Stops at the "Manual Tests" button, which leaves room to set the volume before the test
    // itself begins.
    ASSERT_TRUE(startUntilManualButton("M_Microphone#G_Overall Grading#"));
    // Just below full, so that the later step to 1.0 can be told from no step at all.
    audio().outputVolume = 0.99f;
    op("tap \"Manual Tests\"");
    op("tap \"microphone\"");
    advance(9);
    EXPECT_EQ(AVAudioSession::sharedInstance()->outputVolume(), 0.99f);
    advance(1);
    EXPECT_EQ(AVAudioSession::sharedInstance()->outputVolume(), slider ? 1.0f : 0.99f);
  }
}

// The recorder the tests ask for, on the microphone and on the headset's: AAC at 12 kHz, one
// channel, the encoder's high quality.
TEST_F(MicrophoneTest, EachRecordingIsTwelveKilohertzInOneChannelAtHighQuality) {
  struct Case {
    const char* name;
    const char* icon;
    const char* file;
  };
  const Case cases[] = {{"Microphone", "microphone", "Micrecording.m4a"},
                        {"Microphone Headset", "HeadSet_Microphone", "headphone_recording.m4a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetEverything();
    audio().headsetPlugged = std::string(c.icon) == "HeadSet_Microphone";
    startAndTap(c.name, c.icon);
    const auto recordings = recordingsOf(c.file);
    ASSERT_EQ(recordings.size(), 1u);
    EXPECT_EQ(recordings[0].sampleRate, 12000);
    EXPECT_EQ(recordings[0].channels, 1);
    EXPECT_EQ(recordings[0].quality, AVAudioQualityHigh);
  }
}

}  // namespace
}  // namespace dvz::apptest
