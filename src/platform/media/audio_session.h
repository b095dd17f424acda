#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"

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

  // Restores the shared session's category, activation and observers (tests).
  static void resetForTesting();

 private:
  friend struct AudioHardware;  // a change of the simulated volume notifies the observers

  AVAudioSessionCategory category_ = AVAudioSessionCategorySoloAmbient;
  AVAudioSessionMode mode_ = AVAudioSessionModeDefault;
  unsigned categoryOptions_ = 0;
  bool active_ = false;
};

}  // namespace dvz
