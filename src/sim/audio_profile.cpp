/*
 * Reads the audio section of a device profile into the simulated device's AudioHardware. Each
 * reader changes the hardware in place, starting from the values already there. Inputs are read
 * before the microphone states, because those states are stored on the inputs' data sources. The
 * name tables are shared with the operator commands, which keeps both vocabularies the same.
 */
#include "sim/audio_profile.h"

#include <algorithm>
#include <cctype>

#include "sim/profile_bounds.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// The first part is the word a profile uses, the second the hardware entry copied for it.
const NameTable<AudioOutputHardware>& outputNames() {
  static const NameTable<AudioOutputHardware> names = {
      {"Receiver", {AVAudioSessionPortBuiltInReceiver, "Receiver", "Built-In Receiver"}},
      {"Speaker", {AVAudioSessionPortBuiltInSpeaker, "Speaker", "Built-In Speaker"}},
  };
  return names;
}

std::string lowercase(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

void readInputs(ProfileObject& audio, AudioHardware& out) {
  std::vector<ProfileObject> inputs;
  // An absent list keeps the inputs already there, while an explicit null removes the list
  // altogether. Later code must therefore test out.inputs before using it.
  switch (audio.objectList("inputs", inputs, kMostAudioInputs)) {
    case ProfileObject::ListKind::Absent: return;
    case ProfileObject::ListKind::Null: out.inputs.reset(); return;
    case ProfileObject::ListKind::Given: break;
  }
  std::vector<AudioInputHardware> ports;
  for (ProfileObject& input : inputs) {
    AudioInputHardware port;
    input.readText("name", port.name);
    std::vector<std::string> names;
    if (input.has("dataSources")) {
      input.readTexts("dataSources", names, kMostDataSources);
      // Creates the list before the loop dereferences it. A port given an empty list thus differs
      // from one with no list, which readMicrophones skips.
      port.dataSources.emplace();
      for (const std::string& name : names) port.dataSources->push_back({name});
    }
    input.finish();
    // Keeps the identifiers distinct: the first port has the default one, the second gets " 2"
    // added, the third " 3".
    if (ports.size() > 0) port.uid += " " + std::to_string(ports.size() + 1);
    ports.push_back(std::move(port));
  }
  // Assigned only after the whole list is read, so an exception on a later port leaves the
  // previous inputs in place.
  out.inputs = std::move(ports);
}

void readOutputs(ProfileObject& audio, AudioHardware& out) {
  if (!audio.has("outputs")) return;
  std::vector<std::string> names;
  audio.readTexts("outputs", names, kMostAudioOutputs);
  // A given list replaces the outputs already there and keeps the order of the profile.
  out.outputs.clear();
  for (const std::string& name : names) {
    const auto& table = outputNames();
    // The match is exact: "Speaker" is found, "speaker" throws.
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const auto& entry) { return entry.first == name; });
    if (it == table.end()) {
      throw SimError("'" + audio.pathOf("outputs") + "' holds \"" + name +
                     "\"; the built-in outputs are \"Receiver\" and \"Speaker\"");
    }
    out.outputs.push_back(it->second);
  }
}

// The states of the microphones by the names the operator uses ("bottom", "headset").
void readMicrophones(ProfileObject& microphones, AudioHardware& out) {
  MicrophoneState headset = out.headsetMicrophone;
  microphones.readName("headset", headset, microphoneStateNames());
  out.headsetMicrophone = headset;
  if (!out.inputs) return;
  for (AudioInputHardware& input : *out.inputs) {
    if (!input.dataSources) continue;
    for (AudioDataSourceHardware& source : *input.dataSources) {
      // A source named "Bottom" is looked up as "bottom". Sources whose names differ only in case
      // share one key.
      const std::string key = lowercase(source.name);
      microphones.readName(key.c_str(), source.state, microphoneStateNames());
    }
  }
}

// Ties a profile key to the error it controls. The pointer to member lets one loop handle every
// kind of failure.
struct Failure {
  const char* key;
  std::optional<NSError> AudioHardware::*error;
  const char* description;
};

void readFailures(ProfileObject& failures, AudioHardware& out) {
  static const Failure kFailures[] = {
      {"category", &AudioHardware::categoryError, "The audio session refused the category."},
      {"activate", &AudioHardware::activateError, "The audio session could not be activated."},
      {"deactivate", &AudioHardware::deactivateError,
       "The audio session could not be deactivated."},
      {"preferredDataSource", &AudioHardware::preferredDataSourceError,
       "The microphone could not be selected."},
      {"outputOverride", &AudioHardware::overrideError, "The output could not be overridden."},
      {"recorder", &AudioHardware::recorderError, "The recorder could not be created."},
      {"player", &AudioHardware::playerError, "The player could not be created."},
  };
  for (const Failure& failure : kFailures) {
    // Starts from the current state, so an error already set counts as true before the key is
    // read. True then stores the generic error with code 1, replacing any earlier one; false
    // clears it.
    bool fails = (out.*failure.error).has_value();
    failures.readBool(failure.key, fails);
    if (fails) {
      out.*failure.error = NSError{NSOSStatusErrorDomain, 1, failure.description};
    } else {
      (out.*failure.error).reset();
    }
  }
}

}  // namespace

// Used for profile values and for the words of the microphone command, so a state added here is
// accepted by both.
const NameTable<MicrophoneState>& microphoneStateNames() {
  static const NameTable<MicrophoneState> names = {
      {"working", MicrophoneState::Working},
      {"dead", MicrophoneState::Dead},
      {"missing", MicrophoneState::Missing},
  };
  return names;
}

const NameTable<AVAudioSessionRecordPermission>& recordPermissionNames() {
  // Built on the first call, so it does not depend on the initialization order of other files.
  static const NameTable<AVAudioSessionRecordPermission> names = {
      {"undetermined", AVAudioSessionRecordPermission::Undetermined},
      {"denied", AVAudioSessionRecordPermission::Denied},
      {"granted", AVAudioSessionRecordPermission::Granted},
  };
  return names;
}

void readAudioProfile(ProfileObject& audio, SimulatedDevice& hardware, DeviceInfo&) {
  AudioHardware& out = hardware.get<AudioHardware>();
  audio.readNumber("outputVolume", out.outputVolume, 0, 1);
  audio.readBool("volumeSlider", out.volumeSlider);
  // Must come before readMicrophones: a new list replaces the data sources, and states set earlier
  // would be lost with them.
  readInputs(audio, out);
  readOutputs(audio, out);
  ProfileObject microphones = audio.object("microphones");
  readMicrophones(microphones, out);
  microphones.finish();
  ProfileObject headset = audio.object("headset");
  headset.readBool("plugged", out.headsetPlugged);
  headset.finish();
  ProfileObject failures = audio.object("failures");
  readFailures(failures, out);
  failures.finish();
}

}  // namespace dvz
