// Real sound files through FFmpeg: what is written decodes back to the same sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app_sounds.h"
#include "platform/foundation/bundle.h"
#include "platform/media/audio_file.h"
#include "support/tone_analysis.h"

namespace dvz {
namespace {

using apptest::decode;
using apptest::toneAmplitude;

// Builds a sound of one tone lasting the given seconds. The 0.5 given to AppSound is the amplitude
// the AAC test expects to measure after decoding.
PcmSound tone(double hz, double seconds, int rate) {
  return synthesizeAppSound(AppSound{"t", "x", {{hz, seconds}}, 0.5}, rate);
}

// A missing file, or one shorter than the count, leaves zero bytes in the string, so the
// comparisons that use it fail instead of reading past the end.
std::string firstBytes(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  return bytes;
}

TEST(AudioFileTest, AnAacRecordingIsAnMpeg4FileThatDecodesToItsTone) {
  const std::string path = testing::TempDir() + "/AudioFileTest-tone.m4a";
  std::string error;
  ASSERT_TRUE(writeAudioFile(path, AudioFileKind::Mpeg4Aac, tone(1000, 1.0, 12000), 1, 33000,
                             &error))
      << error;
  // An MPEG-4 file opens with its "ftyp" box, an .m4a one with the brand "M4A ".
  EXPECT_EQ(firstBytes(path, 12).substr(4), "ftypM4A ");
  const auto back = decode(path);
  // AAC is lossy and packs samples into whole frames, so length and loudness are compared with a
  // margin instead of sample by sample.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->sampleRate, 12000);
  EXPECT_NEAR(back->durationSeconds(), 1.0, 0.1);
  // The window from 0.2 to 0.8 s keeps clear of both ends of the sound. The 330 Hz check then
  // shows that the energy sits at the tone and is not spread about.
  EXPECT_NEAR(toneAmplitude(*back, 1000, 0.2, 0.8), 0.5, 0.1);
  EXPECT_LT(toneAmplitude(*back, 330, 0.2, 0.8), 0.02);
}

TEST(AudioFileTest, SilenceMakesAFileThatOpensAndHoldsSilence) {
  const std::string path = testing::TempDir() + "/AudioFileTest-silence.m4a";
  // 6000 samples at 12000 per second make the 0.5 s expected below.
  const PcmSound silence{12000, std::vector<float>(6000, 0.0f)};
  // A null error pointer is allowed for callers that don't want the message.
  ASSERT_TRUE(writeAudioFile(path, AudioFileKind::Mpeg4Aac, silence, 1, 33000, nullptr));
  const auto back = decode(path);
  ASSERT_TRUE(back);
  EXPECT_NEAR(back->durationSeconds(), 0.5, 0.1);
  EXPECT_LT(apptest::peak(*back), 0.01);
}

TEST(AudioFileTest, RefusedSettingsLeaveNoFileAndAMissingFileDecodesToNothing) {
  const std::string path = testing::TempDir() + "/AudioFileTest-refused.m4a";
  std::string error;
  // Three channels are refused, and the refusal must both explain itself and leave no partial file
  // behind.
  EXPECT_FALSE(writeAudioFile(path, AudioFileKind::Mpeg4Aac, tone(1000, 0.1, 12000), 3, 33000,
                              &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path));
  // The settings are good here, so the failure comes from the folder that does not exist.
  EXPECT_FALSE(writeAudioFile(testing::TempDir() + "/no/such/folder/x.m4a",
                              AudioFileKind::Mpeg4Aac, tone(1000, 0.1, 12000), 1, 33000, &error));
  EXPECT_FALSE(readAudioFile(testing::TempDir() + "/never-written.m4a", 12000, &error));
  EXPECT_FALSE(error.empty());
}

TEST(AudioFileTest, TheApplicationsSoundsAreAmongItsResourcesAsTheirTones) {
  struct Case {
    const char* name;
    double seconds;
    double hz;
  };
  for (const Case& c : {Case{"MicTest", 5.0, 1000}, Case{"Audio test", 10.0, 660}}) {
    SCOPED_TRACE(c.name);
    const auto path = NSBundle::mainBundle().pathForResource_ofType(c.name, "mp3");
    ASSERT_TRUE(path);
    // An ID3 tag at the very start is how these mp3 files open.
    EXPECT_EQ(firstBytes(*path, 3), "ID3");
    const auto sound = decode(*path, 44100);
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->durationSeconds(), c.seconds, 0.1);
    EXPECT_GT(toneAmplitude(*sound, c.hz, 0.1, 0.4), 0.3);
  }
  // The type is part of the lookup: the right name with another extension finds nothing.
  EXPECT_FALSE(NSBundle::mainBundle().pathForResource_ofType("MicTest", "wav"));
}

}  // namespace
}  // namespace dvz
