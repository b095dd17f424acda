// GIF assets loaded as animated images, and the vibration of the alert sound by model.
#include <gtest/gtest.h>

#include "platform/media/system_sound.h"
#include "platform/media/system_sound_hardware.h"
#include "platform/ui/image_view.h"
#include "ui_fixture.h"

namespace dvz::uitest {
namespace {

using AnimatedImageTest = UITest;

TEST_F(AnimatedImageTest, AGifAssetLoadsAsOneAnimatedImageOfItsFrames) {
  EXPECT_FALSE(UIImage::gifImageWithName("speaker-sound"));  // never declared
  // The frame count and the duration in seconds given here are what images() and duration() report
  // below.
  UIImage::registerGifAssetName("speaker-sound", 3, 0.9);
  UIImage::registerAssetName("still");
  EXPECT_FALSE(UIImage::gifImageWithName("still"));  // a still picture is not a GIF asset
  const auto gif = UIImage::gifImageWithName("speaker-sound");
  ASSERT_TRUE(gif);
  EXPECT_TRUE(gif->isAnimated());
  EXPECT_EQ(gif->name(), "speaker-sound");
  EXPECT_EQ(gif->images().size(), 3u);
  EXPECT_DOUBLE_EQ(gif->duration(), 0.9);
  // Changing the rendering mode yields an image that must keep its animation.
  EXPECT_TRUE(gif->imageWithRenderingMode(UIImageRenderingMode::AlwaysOriginal)->isAnimated());
  EXPECT_FALSE(UIImage::imageNamed("still")->isAnimated());
  EXPECT_EQ(UIImageView(gif).renderLine(), "(animated image speaker-sound)");
  // Declared names are held by the class and not by a test, so the reset has to forget them or
  // they would reach later tests.
  UIImage::resetForTesting();
  EXPECT_FALSE(UIImage::gifImageWithName("speaker-sound"));
}

TEST_F(AnimatedImageTest, TheVibrationAlertVibratesWhereTheModelHasAMotor) {
  struct Case {
    const char* machine;
    bool vibrates;
  };
  for (const Case& c : {Case{"iPhone14,5", true}, Case{"iPod9,1", true}, Case{"iPad13,1", false}}) {
    SCOPED_TRACE(c.machine);
    // Clears what the previous model left behind; otherwise the list of played sounds would grow
    // from 2 to 4 and 6 over the three rounds.
    simulatedHardware<SystemSoundHardware>() = {};
    currentDeviceInfo().machine = c.machine;
    AudioServicesPlayAlertSound(kSystemSoundID_Vibrate);
    AudioServicesPlaySystemSound(1104);  // a plain sound never vibrates
    EXPECT_EQ(vibrationCount(), c.vibrates ? 1u : 0u);
    EXPECT_EQ(systemSoundActivityLines(), c.vibrates ? std::vector<std::string>{"vibrating"}
                                                     : std::vector<std::string>{});
    // Moves the virtual clock on, so the end of the vibration is checked without real waiting.
    advanceMs(400);
    EXPECT_TRUE(systemSoundActivityLines().empty());  // the motor has stopped
    // Both sounds are recorded on each model, so a missing motor suppresses the vibration but not
    // the entry.
    EXPECT_EQ(simulatedHardware<SystemSoundHardware>().played.size(), 2u);
  }
}

}  // namespace
}  // namespace dvz::uitest
