#pragma once

#include <memory>

#include "core/screen_constants.h"
#include "platform/media/audio_route.h"
#include "platform/ui/uikit.h"

namespace dvz {

// The outputs that count as headphones: wired ones, a headset's, and Bluetooth ones.
inline bool isHeadsetOutput(const AVAudioSessionPort& type) {
  return type == AVAudioSessionPortHeadphones || type == AVAudioSessionPortHeadsetMic ||
         type == AVAudioSessionPortBluetoothA2DP || type == AVAudioSessionPortBluetoothHFP ||
         type == AVAudioSessionPortBluetoothLE;
}

// A 100 x 100 picture at the centre of the screen.
inline std::shared_ptr<UIImageView> centredImage(const char* name) {
  auto view = std::make_shared<UIImageView>(UIImage::imageNamed(name));
  view->frame = CGRectMake(screenWidth() / 2 - 50, screenHeight() / 2 - 50, 100, 100);
  return view;
}

}  // namespace dvz
