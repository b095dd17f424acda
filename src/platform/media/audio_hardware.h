#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dispatch/clock.h"
#include "platform/foundation/error.h"
#include "platform/media/audio_file.h"
#include "platform/media/audio_route.h"
#include "platform/media/audio_session.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

// The sound side of the simulated device: set from the device profile and by the operator, never
// by the application, which reaches it only through AVAudioSession, AVAudioPlayer,
// AVAudioRecorder and the volume view. It holds the volume and the record permission, the
// microphones and outputs, the wired headset socket, the faults the device can show, and a log of
// what its speakers played and its microphones recorded.

enum class MicrophoneState { Working, Dead, Missing };

// One microphone of a built-in input port: a working one hears what the loudspeaker plays, a dead
// one hears nothing, a missing one is not listed.
struct AudioDataSourceHardware {
  std::string name;
  MicrophoneState state = MicrophoneState::Working;
};

struct AudioInputHardware {
  AVAudioSessionPort type = AVAudioSessionPortBuiltInMic;
  std::string name = "iPhone Microphone";
  std::string uid = "Built-In Microphone";
  // None: the port has no selectable microphones.
  std::optional<std::vector<AudioDataSourceHardware>> dataSources;
};

struct AudioOutputHardware {
  AVAudioSessionPort type;
  std::string name;
  std::string uid;
};

// One pass of a player, from `start` until `end` (its natural end, or earlier when stopped).
struct AudioPlayback {
  std::uint64_t id = 0;
  std::string file;  // the file's name
  std::shared_ptr<const PcmSound> sound;
  std::vector<AVAudioSessionPort> outputs;  // the route's outputs when it started
  std::string outputNames;                  // "Speaker", "Headphones"
  TimePoint start{};
  TimePoint end{};
};

// One recording, from `record` until `stop`.
struct AudioRecording {
  std::uint64_t id = 0;
  std::string path;
  AVAudioSessionPort port;  // the input port it hears
  std::string source;  // the data source ("Bottom") or the port ("Headset Microphone") it hears
  TimePoint start{};
  std::optional<TimePoint> end;
  bool written = false;  // the file was finished
  // The format it is written in: samples a second, channels, and the encoder quality asked for.
  int sampleRate = 0;
  int channels = 0;
  int quality = 0;
};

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

  // The built-in inputs, in the order the session lists them; none: the session gives no list.
  std::optional<std::vector<AudioInputHardware>> inputs = std::vector<AudioInputHardware>{
      {AVAudioSessionPortBuiltInMic, "iPhone Microphone", "Built-In Microphone",
       std::vector<AudioDataSourceHardware>{{"Bottom"}, {"Front"}, {"Back"}}}};
  // The built-in outputs; a device without a receiver plays everything on its speaker.
  std::vector<AudioOutputHardware> outputs = {
      {AVAudioSessionPortBuiltInReceiver, "Receiver", "Built-In Receiver"},
      {AVAudioSessionPortBuiltInSpeaker, "Speaker", "Built-In Speaker"}};

  // A wired headset with its own microphone (Missing: headphones without one).
  bool headsetPlugged = false;
  MicrophoneState headsetMicrophone = MicrophoneState::Working;

  // Whether the system volume view holds its slider.
  bool volumeSlider = true;

  std::optional<NSError> preferredDataSourceError;
  std::optional<NSError> overrideError;
  std::optional<NSError> recorderError;  // creating a recorder
  std::optional<NSError> playerError;    // creating a player

  // The microphone each input port records from, by port UID and data source name.
  std::map<std::string, std::string> preferredDataSources;

  // What the device did (tests, the operator's screen, the microphones' hearing). The log of
  // playbacks keeps the latest kPlaybackLogLength passes, and any still playing beyond them.
  static constexpr std::size_t kPlaybackLogLength = 64;
  std::vector<AudioPlayback> playbacks;
  std::vector<AudioRecording> recordings;
  std::uint64_t nextActivityId = 1;

  // Logs a pass that starts now at `now`, letting go of the oldest passes that have ended once
  // the log is full.
  void logPlayback(AudioPlayback playback, TimePoint now);

  void keepRecorded(AudioHardware& live) {
    calls = std::move(live.calls);
    playbacks = std::move(live.playbacks);
    recordings = std::move(live.recordings);
    nextActivityId = live.nextActivityId;
  }

  // A change of the system volume (volume keys, the volume slider), clamped to 0..1. Only a real
  // change notifies the shared session's "outputVolume" observers.
  static void setOutputVolume(float volume);
};

// What a working headset microphone hears: the operator's voice, as a tone of its own pitch.
inline constexpr double kHeadsetVoiceHz = 330.0;
// The rate at which players keep their sound for the microphones to hear.
inline constexpr int kAcousticSampleRate = 48000;

// Plugs the wired headset in or pulls it out; the route changes with reason NewDeviceAvailable or
// OldDeviceUnavailable, posted as a main-queue task. Nothing happens when it already is so.
void setHeadsetPlugged(bool plugged);
// The microphone named (case-insensitively) as a data source of a built-in input, or "headset".
// False when no microphone has that name.
bool setMicrophoneState(const std::string& name, MicrophoneState state);
// The microphone names the device has, as the operator writes them ("bottom", ..., "headset").
std::vector<std::string> microphoneNames();

// What the device plays and records at this moment, one line each, for the operator's screen:
// "playing MicTest.mp3 on Speaker", "recording Micrecording.m4a from Bottom".
std::vector<std::string> audioActivityLines();

}  // namespace dvz
