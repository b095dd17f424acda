/*
 * Installs three functions on the volume view: one sets the hardware's output volume, one reads it
 * back through the shared session, and one looks up the slider's presence anew at each call.
 */
#include "platform/media/system_volume.h"

#include "platform/device/simulated_device.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_session.h"
#include "platform/ui/volume_view.h"

namespace dvz {

void installSystemVolumeBridge() {
  MPVolumeView::systemVolumeWriter() = [](float volume) {
    AudioHardware::setOutputVolume(volume);
  };
  MPVolumeView::systemVolumeReader() = [] { return AVAudioSession::sharedInstance()->outputVolume(); };
  MPVolumeView::sliderPresent() = [] { return simulatedHardware<AudioHardware>().volumeSlider; };
}

}  // namespace dvz
