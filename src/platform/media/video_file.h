#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/media/audio_file.h"
#include "platform/media/jpeg_codec.h"

namespace dvz {

// Movies as the device writes and plays them: MPEG-4 video in an MP4 file, with an AAC sound
// track when there is sound.

// Encodes `frames` (all of one size, shown `framesPerSecond` a second) and, when given, `sound`
// into a new MP4 file at `path` (an existing file is replaced). False, with the reason in `error`,
// when there are no frames, the encoders refuse them, or the file cannot be written; a partly
// written file is removed.
bool writeVideoFile(const std::string& path, const std::vector<RgbImage>& frames,
                    int framesPerSecond, const PcmSound* sound, std::string* error);

// What a movie file holds, as far as its player and the tests look.
struct VideoFileContents {
  int width = 0;
  int height = 0;
  int frameCount = 0;
  double durationSeconds = 0;
  bool hasSound = false;
  RgbImage firstFrame;
  RgbImage lastFrame;
};

// Decodes every video frame of any file FFmpeg reads. None, with the reason in `error`, when the
// file is missing or holds no video.
std::optional<VideoFileContents> readVideoFile(const std::string& path, std::string* error);

}  // namespace dvz
