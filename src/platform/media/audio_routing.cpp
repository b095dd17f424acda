/*
 * Works out where sound enters and leaves the device from the simulated hardware record and the
 * shared session's category, options and override. A route is built afresh on each request and not
 * stored, so code that may change it calls deviceRoute() first, makes its change, then passes the
 * old route to postRouteChangeIfChanged(), which queues a notification if the two differ. The
 * other functions edit the headset, microphone and data source entries of the same record, or turn
 * its contents into text.
 */
#include "platform/media/audio_routing.h"

#include <algorithm>
#include <cctype>

#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/notification_center.h"

namespace dvz {
namespace {

const std::string kHeadsetMicName = "Headset Microphone";
// describe() compares UIDs. In a record-only route, which lists no outputs, this one alone shows
// that input moved to the headset.
const std::string kHeadsetMicUid = "Wired Headset Microphone";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string lowercase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only Missing takes the microphone away; in any other state it still claims the input route.
bool headsetHasMicrophone(const AudioHardware& audio) {
  return audio.headsetPlugged && audio.headsetMicrophone != MicrophoneState::Missing;
}

// Makes new data source objects on each call, so pointers from two calls never match. A choice
// therefore lasts from one call to the next by name, in audio.preferredDataSources under the
// port's UID.
AVAudioSessionPortDescriptionPtr builtInPort(const AudioHardware& audio,
                                             const AudioInputHardware& input) {
  if (!input.dataSources) {
    return std::make_shared<AVAudioSessionPortDescription>(input.type, input.name, input.uid);
  }
  std::vector<AVAudioSessionDataSourceDescriptionPtr> sources;
  unsigned id = 0;
  for (const AudioDataSourceHardware& source : *input.dataSources) {
    // Counted before the skip below, so an ID stays with its microphone: with sources Bottom,
    // Front, Back and Front missing, the IDs are 1 and 3.
    ++id;
    if (source.state == MicrophoneState::Missing) continue;
    sources.push_back(std::make_shared<AVAudioSessionDataSourceDescription>(id, source.name));
  }
  // The first present source is the default; null when all of them are missing.
  AVAudioSessionDataSourceDescriptionPtr selected = sources.empty() ? nullptr : sources.front();
  if (auto chosen = audio.preferredDataSources.find(input.uid);
      chosen != audio.preferredDataSources.end()) {
    // A chosen name that is currently missing matches nothing and leaves the default selected. Its
    // entry stays in the map, so the choice applies again once the source is back.
    for (const auto& source : sources) {
      if (source->dataSourceName() == chosen->second) selected = source;
    }
  }
  return std::make_shared<AVAudioSessionPortDescription>(input.type, input.name, input.uid,
                                                         std::move(sources), selected);
}

AVAudioSessionPortDescriptionPtr headsetMicPort() {
  return std::make_shared<AVAudioSessionPortDescription>(AVAudioSessionPortHeadsetMic,
                                                         kHeadsetMicName, kHeadsetMicUid);
}

// The result points into audio.outputs and is valid only until that vector changes.
const AudioOutputHardware* outputOfType(const AudioHardware& audio,
                                        const AVAudioSessionPort& type) {
  for (const AudioOutputHardware& output : audio.outputs) {
    if (output.type == type) return &output;
  }
  return nullptr;
}

// Play-and-record with no options and no override gives the receiver; adding DefaultToSpeaker or
// the Speaker override gives the speaker, as does any other category.
const AudioOutputHardware* builtInOutput(const AudioHardware& audio, const AVAudioSession& shared) {
  const bool wantsReceiver =
      shared.category() == AVAudioSessionCategoryPlayAndRecord &&
      (shared.categoryOptions() & AVAudioSessionCategoryOptionDefaultToSpeaker) == 0 &&
      shared.outputAudioPortOverride() != AVAudioSessionPortOverride::Speaker;
  if (wantsReceiver) {
    if (const auto* receiver = outputOfType(audio, AVAudioSessionPortBuiltInReceiver)) {
      return receiver;
    }
  }
  // Also reached when the receiver is wanted but the device has none. Without a speaker either,
  // the first listed output serves, and null means there are no outputs.
  if (const auto* speaker = outputOfType(audio, AVAudioSessionPortBuiltInSpeaker)) return speaker;
  return audio.outputs.empty() ? nullptr : &audio.outputs.front();
}

// Reduces a route to comparable text such as "in <UID>/Front" and "out <UID>". Route and port
// objects are new on each call, so comparing pointers would report a change every time.
std::vector<std::string> describe(const AVAudioSessionRouteDescription& route) {
  std::vector<std::string> parts;
  for (const auto& port : route.inputs()) {
    std::string part = "in " + port->UID();
    if (port->selectedDataSource()) part += "/" + port->selectedDataSource()->dataSourceName();
    parts.push_back(part);
  }
  for (const auto& port : route.outputs()) parts.push_back("out " + port->UID());
  return parts;
}

}  // namespace

bool categoryTakesInput(const AVAudioSessionCategory& category) {
  return category == AVAudioSessionCategoryPlayAndRecord ||
         category == AVAudioSessionCategoryRecord;
}

AVAudioSessionRouteDescriptionPtr deviceRoute() {
  const AudioHardware& audio = simulatedHardware<AudioHardware>();
  const AVAudioSession& shared = *AVAudioSession::sharedInstance();
  std::vector<AVAudioSessionPortDescriptionPtr> inputs;
  std::vector<AVAudioSessionPortDescriptionPtr> outputs;
  if (categoryTakesInput(shared.category())) {
    // A plugged headset without a microphone falls through to the built-in input, so a route can
    // record from the device while playing on headphones.
    if (headsetHasMicrophone(audio)) {
      inputs.push_back(headsetMicPort());
    } else if (audio.inputs && !audio.inputs->empty()) {
      inputs.push_back(builtInPort(audio, audio.inputs->front()));
    }
  }
  // A record-only route has no outputs, even with a headset plugged in.
  if (shared.category() != AVAudioSessionCategoryRecord) {
    if (audio.headsetPlugged) {
      outputs.push_back(std::make_shared<AVAudioSessionPortDescription>(
          AVAudioSessionPortHeadphones, "Headphones", "Wired Headphones"));
    } else if (const AudioOutputHardware* output = builtInOutput(audio, shared)) {
      outputs.push_back(
          std::make_shared<AVAudioSessionPortDescription>(output->type, output->name, output->uid));
    }
  }
  return std::make_shared<AVAudioSessionRouteDescription>(std::move(inputs), std::move(outputs));
}

// Ignores the category, unlike deviceRoute(): inputs are listed even while the session only plays.
std::optional<std::vector<AVAudioSessionPortDescriptionPtr>> deviceAvailableInputs() {
  const AudioHardware& audio = simulatedHardware<AudioHardware>();
  if (!audio.inputs) return std::nullopt;
  std::vector<AVAudioSessionPortDescriptionPtr> ports;
  for (const AudioInputHardware& input : *audio.inputs) ports.push_back(builtInPort(audio, input));
  if (headsetHasMicrophone(audio)) ports.push_back(headsetMicPort());
  return ports;
}

void postRouteChangeIfChanged(const AVAudioSessionRouteDescriptionPtr& before,
                              AVAudioSessionRouteChangeReason reason) {
  // Call this after the change has been made, since deviceRoute() reads the current state.
  // `before` must not be null.
  if (describe(*before) == describe(*deviceRoute())) return;
  // The capture shares ownership of the old route, keeping it alive until the task runs. By then
  // the current route may have changed again.
  MainQueue::main().async([before, reason] {
    NSNotification notification;
    notification.name = AVAudioSessionRouteChangeNotification;
    notification.object = AVAudioSession::sharedInstance().get();
    notification.userInfo[AVAudioSessionRouteChangeReasonKey] = static_cast<unsigned long>(reason);
    notification.userInfo[AVAudioSessionRouteChangePreviousRouteKey] = before;
    NSNotificationCenter::defaultCenter().post(notification);
  });
}

std::string outputNames(const AVAudioSessionRouteDescription& route) {
  std::string names;
  for (const auto& port : route.outputs()) {
    if (!names.empty()) names += ", ";
    names += port->portName();
  }
  return names.empty() ? "no output" : names;
}

void setHeadsetPlugged(bool plugged) {
  AudioHardware& audio = simulatedHardware<AudioHardware>();
  // Setting the same state twice must not count as a device arriving or leaving.
  if (audio.headsetPlugged == plugged) return;
  // Has to be taken before the flag is written, or both routes would look the same.
  const AVAudioSessionRouteDescriptionPtr before = deviceRoute();
  audio.headsetPlugged = plugged;
  postRouteChangeIfChanged(before, plugged ? AVAudioSessionRouteChangeReasonNewDeviceAvailable
                                           : AVAudioSessionRouteChangeReasonOldDeviceUnavailable);
}

// Matches names without regard to case and returns false when no source has the name.
bool setMicrophoneState(const std::string& name, MicrophoneState state) {
  AudioHardware& audio = simulatedHardware<AudioHardware>();
  const std::string wanted = lowercase(name);
  // Accepted even with no headset plugged in; the state then applies at the next plug-in.
  if (wanted == "headset") {
    audio.headsetMicrophone = state;
    return true;
  }
  // The search goes on after a match, so sources that share a name on several ports all change
  // together.
  bool found = false;
  if (audio.inputs) {
    for (AudioInputHardware& input : *audio.inputs) {
      if (!input.dataSources) continue;
      for (AudioDataSourceHardware& source : *input.dataSources) {
        if (lowercase(source.name) != wanted) continue;
        source.state = state;
        found = true;
      }
    }
  }
  return found;
}

// Lists the names setMicrophoneState() accepts, lowercased as it compares them. A name shared by
// several ports appears once, because one call changes them all.
std::vector<std::string> microphoneNames() {
  std::vector<std::string> names;
  const AudioHardware& audio = simulatedHardware<AudioHardware>();
  if (audio.inputs) {
    for (const AudioInputHardware& input : *audio.inputs) {
      if (!input.dataSources) continue;
      for (const AudioDataSourceHardware& source : *input.dataSources) {
        if (std::find(names.begin(), names.end(), lowercase(source.name)) == names.end()) {
          names.push_back(lowercase(source.name));
        }
      }
    }
  }
  names.push_back("headset");
  return names;
}

std::vector<std::string> audioActivityLines() {
  std::vector<std::string> lines;
  // The current time comes from the main queue, so without one nothing can be judged as playing.
  if (!MainQueue::installed()) return lines;
  const TimePoint now = MainQueue::main().now();
  const AudioHardware& audio = simulatedHardware<AudioHardware>();
  for (const AudioPlayback& playback : audio.playbacks) {
    // The end is exclusive: a playback from 2 s to 5 s is listed at 2 s but no longer at 5 s.
    if (playback.start <= now && now < playback.end) {
      lines.push_back("playing " + playback.file + " on " + playback.outputNames);
    }
  }
  for (const AudioRecording& recording : audio.recordings) {
    // A recording without an end time is still running.
    if (!recording.end) {
      // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
      // kept.
      const std::size_t slash = recording.path.find_last_of('/');
      lines.push_back("recording " + recording.path.substr(slash + 1) + " from " +
                      recording.source);
    }
  }
  return lines;
}

// Stores the choice in the device record, where builtInPort() finds it for later ports, and
// updates this snapshot to match. Both failure checks come before any write, so a refused call
// changes nothing.
bool AVAudioSessionPortDescription::setPreferredDataSource(
    const AVAudioSessionDataSourceDescriptionPtr& source, NSErrorPtr* error) {
  AudioHardware& audio = simulatedHardware<AudioHardware>();
  // Sources are compared by pointer, so `source` must come from this very description's
  // dataSources(). Null passes even for a port without sources.
  const bool ours =
      !source || (dataSources_ && std::find(dataSources_->begin(), dataSources_->end(), source) !=
                                      dataSources_->end());
  if (!ours) {
    setErrorOut(error, NSError{NSOSStatusErrorDomain, -50, "The operation couldn’t be completed. "
                                                           "(OSStatus error -50.)"});
    return false;
  }
  if (audio.preferredDataSourceError) {
    setErrorOut(error, *audio.preferredDataSourceError);
    return false;
  }
  if (source) {
    audio.preferredDataSources[UID_] = source->dataSourceName();
    selectedDataSource_ = source;
  } else {
    // With the entry gone, the next port built selects its first present source again.
    audio.preferredDataSources.erase(UID_);
  }
  preferredDataSource_ = source;
  return true;
}

}  // namespace dvz
