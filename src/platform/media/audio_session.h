#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/media/audio_route.h"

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

// AVAudioSession. The volume, the record permission, the route and the inputs belong to the device,
// so every session reports the same; category, options, activation and the output override belong
// to the session object, and only the shared session's decide where sound goes. The shared session
// notifies observers of the key path "outputVolume" (new value: float) whenever the volume changes,
// and posts AVAudioSessionRouteChangeNotification (its object: the shared session) on the default
// centre, as a main-queue task of its own, whenever the route changes.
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

  // Where sound goes now: a plugged headset takes input and output; otherwise play-and-record
  // plays on the receiver unless the speaker is asked for (option or override), every other
  // category on the speaker, and only play-and-record and record take input.
  AVAudioSessionRouteDescriptionPtr currentRoute() const;
  // The inputs the device offers, in order (the built-in ones first); none when it lists none.
  std::optional<std::vector<AVAudioSessionPortDescriptionPtr>> availableInputs() const;
  bool overrideOutputAudioPort(AVAudioSessionPortOverride portOverride,
                               NSErrorPtr* error = nullptr);
  AVAudioSessionPortOverride outputAudioPortOverride() const { return portOverride_; }

  // Restores the shared session's category, activation and observers (tests).
  static void resetForTesting();

 private:
  friend struct AudioHardware;  // a change of the simulated volume notifies the observers

  AVAudioSessionCategory category_ = AVAudioSessionCategorySoloAmbient;
  AVAudioSessionMode mode_ = AVAudioSessionModeDefault;
  unsigned categoryOptions_ = 0;
  bool active_ = false;
  AVAudioSessionPortOverride portOverride_ = AVAudioSessionPortOverride::None;
};

}  // namespace dvz
