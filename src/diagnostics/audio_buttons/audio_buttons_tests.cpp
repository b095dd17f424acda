#include "diagnostics/audio_buttons/audio_buttons_tests.h"

#include "core/manual_test_registry.h"
#include "core/view_controller.h"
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

  registerMicrophoneViewNib();
  for (const char* image : {"microphone", "camera_mic", "primary_mic_fail", "secondary_mic_fail",
                            "camera_mic_not_detected", "HeadSet_Microphone",
                            "Headset_Microphone_Fail"}) {
    UIImage::registerAssetName(image);
  }
}

}  // namespace dvz
