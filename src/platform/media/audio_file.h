#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dvz {

// Mono sound as float samples in -1..1 at one sample rate.
struct PcmSound {
  int sampleRate = 0;
  std::vector<float> samples;

  double durationSeconds() const {
    return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
  }
};

// The containers and codecs the device writes.
enum class AudioFileKind {
  Mpeg4Aac,  // AAC in an MPEG-4 (.m4a) container
  Mp3,       // MPEG-1 layer III
};

// Encodes `sound` into a new file at `path` (an existing file is replaced), with `channels`
// identical channels at the sound's own sample rate. False, with the reason in `error`, when the
// codec refuses the settings or the file cannot be written; a partly written file is removed.
bool writeAudioFile(const std::string& path, AudioFileKind kind, const PcmSound& sound,
                    int channels, long bitRate, std::string* error);

// Decodes the first audio stream of any file FFmpeg reads, mixed down to mono and resampled to
// `sampleRate`. None, with the reason in `error`, when the file is missing or holds no sound.
std::optional<PcmSound> readAudioFile(const std::string& path, int sampleRate, std::string* error);

}  // namespace dvz
