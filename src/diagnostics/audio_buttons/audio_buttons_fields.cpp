// The first values of the audio, button and vibration tests' fields of the runner.
#include "core/view_controller.h"
#include "diagnostics/audio_buttons/key_views.h"
#include "diagnostics/audio_buttons/microphone_view.h"
#include "platform/media/audio_session.h"
#include "platform/ui/uikit.h"

namespace dvz {

void ViewController::initAudioButtonsFields() {
  initialVolume = AVAudioSession::sharedInstance()->outputVolume();
  volumeCenterView = std::make_shared<VolumeKeyView>();
  HeadphoneImageView = std::make_shared<UIImageView>();
  HeadphoneEarpieceButton = UIButton::buttonWithType(UIButtonType::Custom);
  homeLockCenterView = std::make_shared<HomeLockKeyView>();
  cutomImageForMicrophone = std::make_shared<MicrophoneView>();
  Audiosession = std::make_shared<AVAudioSession>();
  HeadsetMicButton = UIButton::buttonWithType(UIButtonType::Custom);
}

}  // namespace dvz
