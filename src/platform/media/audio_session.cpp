/*
 * Keeps category, mode, options, activation and output override in each session object, while
 * volume, record permission and route come from the simulated device record that all sessions
 * share. The calls that set category, activation or override first log themselves in that record,
 * then check for a preset error, and only then change the session, so a failed call is logged but
 * has no other effect. On the shared session, category and override changes also compare the route
 * before and after. Permission answers are delivered through the main queue.
 */
#include "platform/media/audio_session.h"

#include <algorithm>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/audio_hardware.h"
#include "platform/privacy/permission_prompts.h"
#include "platform/media/audio_routing.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

AudioHardware& hardware() { return simulatedHardware<AudioHardware>(); }

}  // namespace

AVAudioSession::AVAudioSession() : NSKeyValueObservable(this) {}

// The same object is returned for the life of the program. Other sessions can be constructed, so
// methods compare `this` with this pointer to learn whether they may affect the route.
std::shared_ptr<AVAudioSession> AVAudioSession::sharedInstance() {
  static const std::shared_ptr<AVAudioSession> shared = std::make_shared<AVAudioSession>();
  return shared;
}

// Writes the fields directly, so no call is logged and no route change is posted. Volume and
// record permission belong to the device record and keep their values.
void AVAudioSession::resetForTesting() {
  AVAudioSession& shared = *sharedInstance();
  shared.category_ = AVAudioSessionCategorySoloAmbient;
  shared.mode_ = AVAudioSessionModeDefault;
  shared.categoryOptions_ = 0;
  shared.active_ = false;
  shared.portOverride_ = AVAudioSessionPortOverride::None;
  shared.removeAllObservers();
}

void AudioHardware::setOutputVolume(float volume) {
  // Clamping comes before the comparison, so asking for 1.4 when the volume is already 1.0
  // notifies nobody.
  volume = std::clamp(volume, 0.0f, 1.0f);
  const float old = hardware().outputVolume;
  if (volume == old) return;
  // Stored before observers are told, so one that calls outputVolume() reads the new value.
  hardware().outputVolume = volume;
  noteScreenChange();  // the operator sees the volume below the screen
  AVAudioSession::sharedInstance()->didChangeValueForKey("outputVolume", volume, old);
}

float AVAudioSession::outputVolume() const { return hardware().outputVolume; }

AVAudioSessionRecordPermission AVAudioSession::recordPermission() const {
  return hardware().recordPermission;
}

void AVAudioSession::requestRecordPermission(std::function<void(bool granted)> response) {
  const AVAudioSessionRecordPermission now = hardware().recordPermission;
  if (now != AVAudioSessionRecordPermission::Undetermined) {
    // Queued even though the answer is known, so the response never runs inside the caller's own
    // call.
    MainQueue::main().async([response = std::move(response), now] {
      if (response) response(now == AVAudioSessionRecordPermission::Granted);
    });
    return;
  }
  PermissionPrompts::ask(PermissionKind::Microphone, hardware().recordAnswer,
                         [response = std::move(response)](bool allow) {
                           // Recorded before the response is queued, so recordPermission() already
                           // agrees with the answer when the response runs. An empty response
                           // still leaves the permission recorded.
                           hardware().recordPermission = allow
                                                              ? AVAudioSessionRecordPermission::Granted
                                                              : AVAudioSessionRecordPermission::Denied;
                           MainQueue::main().async([response, allow] {
                             if (response) response(allow);
                           });
                         });
}

// Replaces any earlier mode and options with the default mode and 0; they do not carry over.
bool AVAudioSession::setCategory(const AVAudioSessionCategory& category, NSErrorPtr* error) {
  return setCategory(category, AVAudioSessionModeDefault, 0, error);
}

bool AVAudioSession::setCategory(const AVAudioSessionCategory& category, unsigned options,
                                 NSErrorPtr* error) {
  return setCategory(category, AVAudioSessionModeDefault, options, error);
}

bool AVAudioSession::setCategory(const AVAudioSessionCategory& category,
                                 const AVAudioSessionMode& mode, unsigned options,
                                 NSErrorPtr* error) {
  // Default mode and zero options are left out of the log. Play-and-record with DefaultToSpeaker
  // gives "setCategory AVAudioSessionCategoryPlayAndRecord options 8".
  std::string call = "setCategory " + category;
  if (mode != AVAudioSessionModeDefault) call += " mode " + mode;
  if (options != 0) call += " options " + std::to_string(options);
  hardware().calls.push_back(call);
  if (hardware().categoryError) {
    setErrorOut(error, *hardware().categoryError);
    return false;
  }
  const bool shared = this == sharedInstance().get();
  // Must be read before the fields below change. It stays null for other sessions, which never
  // reach the comparison.
  const AVAudioSessionRouteDescriptionPtr before = shared ? deviceRoute() : nullptr;
  category_ = category;
  mode_ = mode;
  categoryOptions_ = options;
  // Moving from solo ambient to playback keeps the same output and posts nothing. Moving to
  // play-and-record adds an input, if the device has one, and so posts a change.
  if (shared) postRouteChangeIfChanged(before, AVAudioSessionRouteChangeReasonCategoryChange);
  return true;
}

bool AVAudioSession::setActive(bool active, NSErrorPtr* error) { return setActive(active, 0, error); }

// The options are ignored. Activation plays no part in deviceRoute(), so no route comparison is
// needed.
bool AVAudioSession::setActive(bool active, unsigned /*options*/, NSErrorPtr* error) {
  hardware().calls.push_back(active ? "setActive true" : "setActive false");
  // Each direction has its own preset error, so activation can succeed while deactivation fails;
  // on failure isActive() keeps its old value.
  const std::optional<NSError>& failure =
      active ? hardware().activateError : hardware().deactivateError;
  if (failure) {
    setErrorOut(error, *failure);
    return false;
  }
  active_ = active;
  return true;
}

}  // namespace dvz

namespace dvz {

// Follows the shared session's settings, whichever session is asked.
AVAudioSessionRouteDescriptionPtr AVAudioSession::currentRoute() const { return deviceRoute(); }

std::optional<std::vector<AVAudioSessionPortDescriptionPtr>> AVAudioSession::availableInputs()
    const {
  return deviceAvailableInputs();
}

bool AVAudioSession::overrideOutputAudioPort(AVAudioSessionPortOverride portOverride,
                                             NSErrorPtr* error) {
  hardware().calls.push_back(portOverride == AVAudioSessionPortOverride::Speaker
                                  ? "overrideOutputAudioPort speaker"
                                  : "overrideOutputAudioPort none");
  if (const auto& failure = simulatedHardware<AudioHardware>().overrideError) {
    setErrorOut(error, *failure);
    return false;
  }
  const bool shared = this == sharedInstance().get();
  const AVAudioSessionRouteDescriptionPtr before = shared ? deviceRoute() : nullptr;
  // With no headset, the Speaker override moves play-and-record from receiver to speaker and posts
  // a change. Under playback the speaker is already in use, so the value is stored silently.
  portOverride_ = portOverride;
  if (shared) postRouteChangeIfChanged(before, AVAudioSessionRouteChangeReasonOverride);
  return true;
}

}  // namespace dvz
