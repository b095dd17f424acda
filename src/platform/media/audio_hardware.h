#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/media/audio_session.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The sound side of the simulated device: set from the device profile and by the operator, never
// by the application, which reaches it only through AVAudioSession.
struct AudioHardware {
  float outputVolume = 0.5f;
  AVAudioSessionRecordPermission recordPermission = AVAudioSessionRecordPermission::Undetermined;
  PermissionAnswer recordAnswer = PermissionAnswer::Allow;  // the user's choice at the prompt
  // A set error makes the matching call fail with it and change nothing.
  std::optional<NSError> activateError;
  std::optional<NSError> deactivateError;
  std::optional<NSError> categoryError;
  // Every setCategory/setActive call of any session, in order: "setCategory <category>
  // [mode <mode>] [options <n>]", "setActive true|false" (tests).
  std::vector<std::string> calls;

  void keepRecorded(AudioHardware& live) { calls = std::move(live.calls); }

  // A change of the system volume (volume keys, the volume slider), clamped to 0..1. Only a real
  // change notifies the shared session's "outputVolume" observers.
  static void setOutputVolume(float volume);
};

}  // namespace dvz
