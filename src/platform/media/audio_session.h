#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

enum class AVAudioSessionRecordPermission { Undetermined, Denied, Granted };

using AVAudioSessionCategory = std::string;
inline const AVAudioSessionCategory AVAudioSessionCategoryAmbient = "AVAudioSessionCategoryAmbient";
inline const AVAudioSessionCategory AVAudioSessionCategorySoloAmbient =
    "AVAudioSessionCategorySoloAmbient";
inline const AVAudioSessionCategory AVAudioSessionCategoryPlayback = "AVAudioSessionCategoryPlayback";
inline const AVAudioSessionCategory AVAudioSessionCategoryRecord = "AVAudioSessionCategoryRecord";
inline const AVAudioSessionCategory AVAudioSessionCategoryPlayAndRecord =
    "AVAudioSessionCategoryPlayAndRecord";

using AVAudioSessionMode = std::string;
inline const AVAudioSessionMode AVAudioSessionModeDefault = "AVAudioSessionModeDefault";

enum AVAudioSessionCategoryOptions : unsigned {
  AVAudioSessionCategoryOptionMixWithOthers = 0x1,
  AVAudioSessionCategoryOptionDuckOthers = 0x2,
  AVAudioSessionCategoryOptionAllowBluetooth = 0x4,
  AVAudioSessionCategoryOptionDefaultToSpeaker = 0x8,
};

enum AVAudioSessionSetActiveOptions : unsigned {
  AVAudioSessionSetActiveOptionNotifyOthersOnDeactivation = 0x1,
};

inline const std::string AVAudioSessionRouteChangeNotification =
    "AVAudioSessionRouteChangeNotification";
inline const std::string AVAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";

// AVAudioSession. The volume and the record permission belong to the device, so every session
// reports the same; category and activation belong to the session object. The shared session
// notifies observers of the key path "outputVolume" (new value: float) whenever the volume changes.
class AVAudioSession : public NSKeyValueObservable {
 public:
  AVAudioSession();
  static std::shared_ptr<AVAudioSession> sharedInstance();

  float outputVolume() const;

  AVAudioSessionRecordPermission recordPermission() const;
  // Asks the user while undetermined; the response gets whether recording is granted, always in a
  // later main-queue task.
  void requestRecordPermission(std::function<void(bool granted)> response);

  bool setCategory(const AVAudioSessionCategory& category, NSErrorPtr* error = nullptr);
  bool setCategory(const AVAudioSessionCategory& category, unsigned options,
                   NSErrorPtr* error = nullptr);
  bool setCategory(const AVAudioSessionCategory& category, const AVAudioSessionMode& mode,
                   unsigned options, NSErrorPtr* error = nullptr);
  const AVAudioSessionCategory& category() const { return category_; }
  const AVAudioSessionMode& mode() const { return mode_; }
  unsigned categoryOptions() const { return categoryOptions_; }

  bool setActive(bool active, NSErrorPtr* error = nullptr);
  bool setActive(bool active, unsigned options, NSErrorPtr* error = nullptr);
  bool isActive() const { return active_; }

  // The simulated device's side: set from the device profile, never by the application.
  struct Simulated {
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

    // A change of the system volume (volume keys, the volume slider), clamped to 0..1. Only a real
    // change notifies the shared session's "outputVolume" observers.
    static void setOutputVolume(float volume);
  };
  static Simulated& simulated();
  // Restores the settings and the shared session's category, activation and observers.
  static void resetForTesting();

 private:
  AVAudioSessionCategory category_ = AVAudioSessionCategorySoloAmbient;
  AVAudioSessionMode mode_ = AVAudioSessionModeDefault;
  unsigned categoryOptions_ = 0;
  bool active_ = false;
};

}  // namespace dvz
