/*
 * Connects the names of the audio, button and vibration tests to the runner methods that start
 * them, and registers the nibs, still images and animations those tests load. The lambdas capture
 * nothing and receive the runner as an argument, so registering needs no runner at hand and keeps
 * none alive. The names act as keys, and the test files repeat them as their own constants.
 */
#include "diagnostics/audio_buttons/audio_buttons_tests.h"

#include "core/manual_test_registry.h"
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "diagnostics/audio_buttons/microphone_view.h"
#include "platform/ui/image.h"

namespace dvz {

void registerAudioButtonsTests() {
  registerManualTestStart("Microphone", [](ViewController& r) { r.startMicrophoneTest(); });
  registerManualTestStart("Microphone Rear", [](ViewController& r) { r.startMicrophoneRearTest(); });
  registerManualTestStart("Microphone Secondary",
                          [](ViewController& r) { r.startMicrophoneSecondaryTest(); });
  registerManualTestStart("Microphone Headset",
                          [](ViewController& r) { r.startMicrophoneHeadsetTest(); });
  registerManualTestStart("Loud Speaker", [](ViewController& r) { r.startLoudSpeakerTest(); });
  registerManualTestStart("Earpiece", [](ViewController& r) { r.startEarpieceTest(); });
  registerManualTestStart("Vibration", [](ViewController& r) { r.startVibrationTest(); });
  registerManualTestStart("Headphone Earpiece",
                          [](ViewController& r) { r.startHeadphoneEarpieceTest(); });
  // The socket test's kName repeats this string for its page title, its verdict alert and its
  // result entry, so the two spellings have to change together.
  registerManualTestStart("Earphone Socket",
                          [](ViewController& r) { r.startEarphoneSocketTest(); });
  registerManualTestStart("Volume Keys", [](ViewController& r) { r.startVolumeKeysTest(); });
  registerManualTestStart("Home and Lock Key",
                          [](ViewController& r) { r.startHomeAndLockKeyTest(); });
  registerManualTestStart("Mute Switch", [](ViewController& r) { r.startMuteSwitchTest(); });

  registerMicrophoneViewNib();
  registerKeyViewNibs();
  // The socket test picks its picture from the four Group names: Group35 (unplugged) and Group36
  // (plugged in) for models with a headphone jack, Group28 and Group29 in the same order for
  // models without one.
  for (const char* image : {"microphone", "camera_mic", "primary_mic_fail", "secondary_mic_fail",
                            "camera_mic_not_detected", "HeadSet_Microphone",
                            "Headset_Microphone_Fail", "loud-speaker", "Earpiece", "vibration120",
                            "headphone_earpiece", "headphone_earpiece_fail", "Group28", "Group29",
                            "Group35", "Group36", "mute_state", "unmute_state"}) {
    UIImage::registerAssetName(image);
  }
  // The animations the loudspeaker and earpiece tests show while they play.
  UIImage::registerGifAssetName("speaker-sound", 12, 1.2);
  UIImage::registerGifAssetName("headset_speaker", 10, 1.0);
}

}  // namespace dvz
