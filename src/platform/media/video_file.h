#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/audio_file.h"
#include "platform/media/jpeg_codec.h"

namespace dvz {

// Movies as the device writes and plays them: MPEG-4 video in an MP4 file, with an AAC sound
// track when there is sound.

class FileSink;
class MovieEncoder;
class DiskFileWriter;

// A new MP4 file at `path` (an existing file is replaced) written as its frames come, each
// converted and encoded at once: only the encoder's own state is held, never the frames. The file
// is there from the start and complete once finish() returns true; a file that could not be
// completed is removed.
class MovieFileWriter {
 public:
  // A movie of `width` x `height` frames shown `framesPerSecond` a second, with an AAC sound
  // track at `soundRate` when that is not 0. None, with the reason in `error` (and `outOfSpace`
  // set when it is a full disk), when the encoders refuse the settings or the file cannot be made.
  static std::unique_ptr<MovieFileWriter> create(const std::string& path, int width, int height,
                                                 int framesPerSecond, int soundRate,
                                                 std::string* error, bool* outOfSpace = nullptr);
  ~MovieFileWriter();
  MovieFileWriter(const MovieFileWriter&) = delete;
  MovieFileWriter& operator=(const MovieFileWriter&) = delete;

  // False, with the reason in `error`, when the frame cannot be added; the movie then fails.
  bool addFrame(const RgbImage& frame, std::string* error);
  // Ends the movie with `sound` as its sound track (when it has one). False, with the reason in
  // `error`, when there are no frames or the file cannot be completed; the file is then removed.
  bool finish(const PcmSound* sound, std::string* error);
  // A write failed because the disk was full.
  bool outOfSpace() const;

 private:
  MovieFileWriter(std::string path, std::unique_ptr<DiskFileWriter> file);
  std::string path_;
  std::unique_ptr<DiskFileWriter> file_;
  std::unique_ptr<MovieEncoder> encoder_;
  bool failed_ = false;
};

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
