/*
 * Computes what a microphone would have recorded in a span of time, from the log of playbacks and
 * the state of the simulated audio hardware. soundAtCaptureMicrophone picks the port and source,
 * then hands over to soundHeard, which starts from silence and adds the loudspeaker's sound or a
 * test tone. Nothing is stored between calls.
 */
#include "platform/media/microphone_hearing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/device/simulated_device.h"
#include "platform/media/audio_hardware.h"
#include "platform/media/audio_session.h"

namespace dvz {
namespace {

std::int64_t samplesBetween(TimePoint from, TimePoint to, int rate) {
  // Time counts in microseconds and the division truncates: 20 ms at 48000 Hz is 20000 * 48000 /
  // 1000000 = 960 samples.
  return (to - from).count() * rate / 1'000'000;
}

// What the loudspeaker played between `from` and `to`, as a working built-in microphone hears it.
void addSpeakerSound(const AudioHardware& audio, TimePoint from, int rate, PcmSound& out) {
  for (const AudioPlayback& playback : audio.playbacks) {
    if (std::find(playback.outputs.begin(), playback.outputs.end(),
                  AVAudioSessionPortBuiltInSpeaker) == playback.outputs.end()) {
      continue;
    }
    const PcmSound& sound = *playback.sound;
    for (std::size_t i = 0; i < out.samples.size(); ++i) {
      // Each output sample is turned into a time and back into an index at the playback's own
      // rate, which resamples without interpolation. With 48000 Hz out and 24000 Hz in, sample 3
      // falls at 62 µs and takes input sample 1. Overlapping playbacks add up, with no limiting
      // here.
      const TimePoint t = from + Duration(static_cast<std::int64_t>(i) * 1'000'000 / rate);
      if (t < playback.start || t >= playback.end) continue;
      const auto at = static_cast<std::size_t>(samplesBetween(playback.start, t, sound.sampleRate));
      // A playback may last longer than its samples; the rest stays silent.
      if (at < sound.samples.size()) out.samples[i] += sound.samples[at];
    }
  }
}

void addVoice(PcmSound& out) {
  for (std::size_t i = 0; i < out.samples.size(); ++i) {
    out.samples[i] += static_cast<float>(0.4 * std::sin(2 * std::numbers::pi * kHeadsetVoiceHz *
                                                        static_cast<double>(i) / out.sampleRate));
  }
}

// A name that no data source carries counts as working, which also covers devices that list no
// inputs or sources. If several sources share the name, the last one decides.
bool builtInMicrophoneWorks(const AudioHardware& audio, const std::string& name) {
  bool working = true;
  if (!audio.inputs) return working;
  for (const AudioInputHardware& input : *audio.inputs) {
    if (!input.dataSources) continue;
    for (const AudioDataSourceHardware& source : *input.dataSources) {
      if (source.name == name) working = source.state == MicrophoneState::Working;
    }
  }
  return working;
}

}  // namespace

PcmSound soundHeard(const AVAudioSessionPort& port, const std::string& source, TimePoint from,
                    TimePoint to, int sampleRate) {
  const AudioHardware& audio = simulatedHardware<AudioHardware>();
  PcmSound sound;
  sound.sampleRate = sampleRate;
  // A span that ends before it starts gives a negative count; without the lower bound of 0 the
  // cast would ask for an enormous buffer.
  sound.samples.assign(
      static_cast<std::size_t>(std::max<std::int64_t>(0, samplesBetween(from, to, sampleRate))),
      0.0f);
  const bool permitted = AVAudioSession::sharedInstance()->recordPermission() ==
                         AVAudioSessionRecordPermission::Granted;
  if (!permitted) return sound;
  if (port == AVAudioSessionPortHeadsetMic) {
    if (audio.headsetMicrophone == MicrophoneState::Working) addVoice(sound);
  } else if (builtInMicrophoneWorks(audio, source)) {
    addSpeakerSound(audio, from, sampleRate, sound);
  }
  return sound;
}

PcmSound soundAtCaptureMicrophone(TimePoint from, TimePoint to, int sampleRate) {
  const AudioHardware& audio = simulatedHardware<AudioHardware>();
  // A headset microphone that is present but not working is still chosen, so the result is silence
  // rather than the built-in microphone's sound.
  if (audio.headsetPlugged && audio.headsetMicrophone != MicrophoneState::Missing) {
    return soundHeard(AVAudioSessionPortHeadsetMic, "Headset Microphone", from, to, sampleRate);
  }
  std::string source;
  if (audio.inputs && !audio.inputs->empty()) {
    const AudioInputHardware& input = audio.inputs->front();
    if (input.dataSources) {
      for (const AudioDataSourceHardware& candidate : *input.dataSources) {
        if (candidate.state == MicrophoneState::Missing) continue;
        // Keeps the first source that is not missing as the default; a stored preference for this
        // input replaces it below.
        if (source.empty()) source = candidate.name;
      }
      if (auto chosen = audio.preferredDataSources.find(input.uid);
          chosen != audio.preferredDataSources.end()) {
        source = chosen->second;
      }
    }
  }
  return soundHeard(AVAudioSessionPortBuiltInMic, source, from, to, sampleRate);
}

}  // namespace dvz
