// Loud Speaker, Earpiece and Vibration through the runner: the sound on its route for six seconds
// after the tap, the vibration, the prompts, Retry and Skip, and the models without an earpiece or
// a vibration motor.
#include <gtest/gtest.h>

#include "audio_test_fixture.h"
#include "platform/device/device_info.h"
#include "platform/media/system_sound_hardware.h"

namespace dvz::apptest {
namespace {

using Messages = std::vector<std::string>;
using Records = std::vector<std::string>;
// The tests below start an entry, tap its icon and follow the clock to the prompt, reading the
// simulated hardware for the route, the volume and the vibrations. Loud Speaker and Earpiece both
// play this one sound, so its playbacks tell how often a run has played and on which output;
// Vibration is told by its own count.
const std::string kSound = "Audio test.mp3";

// Adds a start that checks and takes "Running", the simulated volume, and a search for animated
// pictures, which tells a running animation from a still image of the same name.
class SpeakerVibrationTest : public AudioTestFixture {
 protected:
  bool start(const std::string& name) {
    // Returns false instead of asserting, as ASSERT cannot be used in a function that returns a
    // value; callers wrap the call in ASSERT_TRUE.
    if (!startManual("M_" + name + "#G_Overall Grading#")) return false;
    EXPECT_EQ(messages(), Messages{"*%Hello#" + name + "#Running#%*"});
    return true;
  }
  float volume() { return audio().outputVolume; }
  std::shared_ptr<UIImageView> animation(const std::string& name) {
    for (const auto& view : page()->view()->subviews()) {
      auto picture = std::dynamic_pointer_cast<UIImageView>(view);
      // Tested in this order because a view may be no image view, and an image view may have no
      // image yet.
      if (picture && picture->image && picture->image->isAnimated() &&
          picture->image->name() == name) {
        return picture;
      }
    }
    return nullptr;
  }
};

// The volume goes from 0.5 to full soon after the start, before any tap, stays there while the
// sound plays and is still full when the prompt appears; it sinks to 0.4 a little later.
TEST_F(SpeakerVibrationTest, LoudSpeakerPlaysOnTheSpeakerAtFullVolumeAndEndsAtFourTenths) {
  ASSERT_TRUE(start("Loud Speaker"));
  EXPECT_EQ(title(), "Loudspeaker");
  EXPECT_EQ(description(),
            "Tap the icon to start Loudspeaker test\n\nDevice should not be in silent mode.");
  EXPECT_TRUE(hasButtonTitled("Skip"));
  EXPECT_FLOAT_EQ(volume(), 0.5f);
  advance(120);  // the volume step 100 ms after the start, and the slider's 10 ms
  EXPECT_FLOAT_EQ(volume(), 1.0f);

  op("tap \"loud-speaker\"");
  EXPECT_EQ(description(), "Playing audio from loudspeaker.");
  EXPECT_FALSE(hasButtonTitled("Skip"));
  // The icon is hidden but stays on the page, unlike Earpiece, where the tap removes it.
  EXPECT_TRUE(iconButton("loud-speaker")->hidden);
  const auto gif = animation("speaker-sound");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->frame.size.width, 200);
  EXPECT_EQ(gif->frame.size.height, 180);
  ASSERT_EQ(playbacksOf(kSound).size(), 1u);
  EXPECT_EQ(playbacksOf(kSound)[0].outputNames, "Speaker");
  EXPECT_NE(screen().find("~ playing Audio test.mp3 on Speaker ~"), std::string::npos);

  // The sound gets 6000 ms from the tap; one millisecond earlier it must still play and no prompt
  // may be there.
  advance(5999);
  EXPECT_FALSE(frontAlert());
  EXPECT_TRUE(playingNow(kSound));
  advance(1);
  EXPECT_EQ(alertText(), "Loudspeaker / Is loudspeaker working?");
  EXPECT_FALSE(playingNow(kSound));
  // The end of the sound also gives up the audio session, so nothing holds the route while the
  // operator answers.
  EXPECT_FALSE(AVAudioSession::sharedInstance()->isActive());
  EXPECT_FLOAT_EQ(volume(), 1.0f);
  // The lowering is not immediate: right at the prompt the volume still reads 1.0, and 110 ms
  // later it has arrived at 0.4.
  advance(110);
  EXPECT_FLOAT_EQ(volume(), 0.4f);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Loud Speaker#pass#%*"});
  EXPECT_EQ(records(), Records{"M_Loud Speaker#Pass"});
}

// Skip does not take back the volume step that is due 100 ms after the start, so the volume ends
// at full and is not lowered to 0.4.
TEST_F(SpeakerVibrationTest, LoudSpeakerSkipLeavesFullVolumeAndRetryPlaysAgainAtOnce) {
  ASSERT_TRUE(start("Loud Speaker"));
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Loud Speaker#Skip#%*"});
  EXPECT_EQ(records(), Records{"M_Loud Speaker#Skip"});
  // Long past the 110 ms that the step and the slider need, so the value read next is the final
  // one.
  advance(500);
  EXPECT_FLOAT_EQ(volume(), 1.0f);
  EXPECT_TRUE(playbacksOf(kSound).empty());

  resetEverything();
  ASSERT_TRUE(start("Loud Speaker"));
  op("tap \"loud-speaker\"");
  advance(6000);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Loud Speaker#Running#%*"});
  // Played again without the icon step, and nothing to skip.
  EXPECT_EQ(playbacksOf(kSound).size(), 2u);
  EXPECT_TRUE(playingNow(kSound));
  EXPECT_EQ(description(), "Playing audio from loudspeaker.");
  EXPECT_FALSE(hasButtonTitled("Skip"));
  advance(6000);
  op("tap \"No\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Loud Speaker#fail#%*"});
  EXPECT_EQ(records(), Records{"M_Loud Speaker#Fail"});
  // The flag must be down after the answer, or the next test started would take itself for a
  // retry.
  EXPECT_FALSE(runner->bRetap);
}

// Unlike Loud Speaker, the sound starts 10 ms after the tap, so the prompt comes 6010 ms after the
// tap: 10 + 5999 + 1.
TEST_F(SpeakerVibrationTest, EarpiecePlaysOnTheReceiverTenMsAfterTheTap) {
  ASSERT_TRUE(start("Earpiece"));
  EXPECT_EQ(title(), "Earpiece");
  EXPECT_EQ(description(), "Tap the icon to start Earpiece test");
  EXPECT_TRUE(hasButtonTitled("Skip"));
  op("tap \"Earpiece\"");
  EXPECT_EQ(description(), "Please listen sound from earpiece speaker.");
  EXPECT_FALSE(iconButton("Earpiece"));
  EXPECT_FALSE(hasButtonTitled("Skip"));
  const auto gif = animation("headset_speaker");
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->frame.size.width, 400);
  // Compared with the runner's own view, so the check holds for any screen width; just the
  // horizontal position is fixed.
  EXPECT_EQ(gif->center().x, runner->view()->center().x);
  // The page has changed already, but the sound has not started; that takes the 10 ms below.
  EXPECT_TRUE(playbacksOf(kSound).empty());
  advance(10);
  ASSERT_EQ(playbacksOf(kSound).size(), 1u);
  EXPECT_EQ(playbacksOf(kSound)[0].outputNames, "Receiver");
  EXPECT_NE(screen().find("~ playing Audio test.mp3 on Receiver ~"), std::string::npos);
  advance(5999);
  EXPECT_FALSE(frontAlert());
  advance(1);
  EXPECT_EQ(alertText(), "Earpiece / Is earpiece working?");
  EXPECT_FALSE(playingNow(kSound));
  // The session stays inactive in play-and-record.
  EXPECT_FALSE(AVAudioSession::sharedInstance()->isActive());
  EXPECT_EQ(AVAudioSession::sharedInstance()->category(), AVAudioSessionCategoryPlayAndRecord);

  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Earpiece#Running#%*"});
  EXPECT_FALSE(hasButtonTitled("Skip"));
  // A retry has the same 10 ms delay before the sound as the first run.
  advance(10);
  EXPECT_EQ(playbacksOf(kSound).size(), 2u);
  advance(6000);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Earpiece#pass#%*"});
  EXPECT_EQ(records(), Records{"M_Earpiece#Pass"});
}

// The notice stands for 2000 ms before "NA" is sent, whereas Mute Switch sends its "NA" at the
// start.
TEST_F(SpeakerVibrationTest, EarpieceIsNotAvailableOnTabletsAndMusicPlayersAfterTwoSeconds) {
  for (const char* machine : {"iPad13,1", "iPod9,1"}) {
    SCOPED_TRACE(machine);
    resetEverything();
    currentDeviceInfo().machine = machine;
    ASSERT_TRUE(start("Earpiece"));
    EXPECT_EQ(title(), "Earpiece");
    EXPECT_EQ(description(), "Earpiece speaker is not available.");
    const auto image = imageView("Earpiece");
    ASSERT_TRUE(image);
    // The picture is shown faded, as a still image and not as an icon to tap.
    EXPECT_DOUBLE_EQ(image->alpha, 0.45);
    EXPECT_FALSE(hasButtonTitled("Skip"));
    advance(1999);
    EXPECT_TRUE(messages().empty());
    advance(1);
    EXPECT_EQ(messages(), Messages{"*%Hello#Earpiece#NA#%*"});
    EXPECT_EQ(records(), Records{"M_Earpiece#NA"});
    // A device without the earpiece must not play the sound on some other output instead.
    EXPECT_TRUE(playbacksOf(kSound).empty());
  }
}

// The prompt is timed from the first tap: 500 + 499 + 1 = 1000 ms. The second tap at 500 ms
// vibrates again but neither moves the prompt nor brings another.
TEST_F(SpeakerVibrationTest, TwoVibrationTapsVibrateTwiceAndBringOnePrompt) {
  ASSERT_TRUE(start("Vibration"));
  EXPECT_EQ(title(), "Vibration");
  EXPECT_EQ(description(), "Tap the icon to start Vibration test\n\nVibration should be ON.");
  op("tap \"vibration120\"");
  EXPECT_EQ(vibrationCount(), 1u);
  // The tap empties the text but leaves the icon, which is what allows a second tap.
  EXPECT_EQ(description(), "");
  EXPECT_FALSE(hasButtonTitled("Skip"));
  EXPECT_NE(screen().find("~ vibrating ~"), std::string::npos);
  advance(500);
  op("tap \"vibration120\"");  // the icon stays for the second
  EXPECT_EQ(vibrationCount(), 2u);
  advance(499);
  EXPECT_FALSE(frontAlert());
  advance(1);
  EXPECT_EQ(alertText(), "Vibration / Is the device vibrating?");
  EXPECT_FALSE(iconButton("vibration120"));
  // A prompt timed from the second tap would be due at 1500 ms; by 4000 ms it would have shown.
  advance(3000);
  EXPECT_EQ(alertText(), "Vibration / Is the device vibrating?");  // still one prompt
  EXPECT_EQ(screen().find("~ vibrating ~"), std::string::npos);
  op("tap \"Yes\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Vibration#pass#%*"});
  EXPECT_EQ(records(), Records{"M_Vibration#Pass"});
}

// Retry goes back to the full page with its text and Skip, and waits for a tap, where Loud Speaker
// and Earpiece start at once and offer no Skip.
TEST_F(SpeakerVibrationTest, VibrationRetryShowsTheWholePageAndSkipSkips) {
  ASSERT_TRUE(start("Vibration"));
  op("tap \"vibration120\"");
  advance(1000);
  op("tap \"Retry\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Vibration#Running#%*"});
  EXPECT_EQ(description(), "Tap the icon to start Vibration test\n\nVibration should be ON.");
  EXPECT_TRUE(hasButtonTitled("Skip"));
  // The count is still the one from the first run, so Retry alone did not vibrate.
  EXPECT_EQ(vibrationCount(), 1u);  // nothing vibrates before the tap
  op("tap \"Skip\"");
  EXPECT_EQ(messages(), Messages{"*%Hello#Vibration#Skip#%*"});
  EXPECT_EQ(records(), Records{"M_Vibration#Skip"});
  EXPECT_FALSE(runner->bRetap);
}

// The tablet and the music player part here: Earpiece is "NA" on both, Vibration just on the
// tablet.
TEST_F(SpeakerVibrationTest, VibrationIsNotAvailableOnATabletButRunsOnAMusicPlayer) {
  currentDeviceInfo().machine = "iPad13,1";
  ASSERT_TRUE(start("Vibration"));
  EXPECT_EQ(description(), "Vibrator is not available in this device");
  // An ASSERT, because the next line reads through the result.
  ASSERT_TRUE(imageView("vibration120"));
  EXPECT_DOUBLE_EQ(imageView("vibration120")->alpha, 0.45);
  EXPECT_FALSE(iconButton("vibration120"));
  advance(1999);
  EXPECT_TRUE(messages().empty());
  advance(1);
  EXPECT_EQ(messages(), Messages{"*%Hello#Vibration#NA#%*"});
  EXPECT_EQ(records(), Records{"M_Vibration#NA"});

  // Puts the machine and the simulated hardware back, so the iPod part does not inherit the
  // tablet's state.
  resetEverything();
  currentDeviceInfo().machine = "iPod9,1";
  ASSERT_TRUE(start("Vibration"));
  op("tap \"vibration120\"");
  EXPECT_EQ(vibrationCount(), 1u);
  advance(1000);
  EXPECT_EQ(alertText(), "Vibration / Is the device vibrating?");
}

}  // namespace
}  // namespace dvz::apptest
