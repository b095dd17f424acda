#pragma once

// The one door to the media libraries (FFmpeg's, cairo, libjpeg-turbo, libqrencode, libzbar):
// they live in a module of their own, a shared library beside the executable that the platform
// opens the first time a camera, a recording or a player needs it, so that a start costs only
// what the application itself uses. Not for the application: the platform's media services and
// the cameras use it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/camera_scene.h"
#include "platform/capture/qr_code.h"
#include "platform/foundation/disk_file.h"
#include "platform/media/audio_file.h"
#include "platform/media/jpeg_codec.h"
#include "platform/media/video_file.h"

namespace dvz {

// A movie being written, one frame at a time as the camera gives them.
class MovieEncoder {
 public:
  virtual ~MovieEncoder() = default;
  // False, with the reason in `error`, when the frame is not of the movie's size or cannot be
  // encoded or written.
  virtual bool addFrame(const RgbImage& frame, std::string* error) = 0;
  // Ends the video, adds `sound` (when the movie was started with a sound track) and completes
  // the file; false, with the reason in `error`, when that cannot be done.
  virtual bool finish(const PcmSound* sound, std::string* error) = 0;
};

class MediaModule {
 public:
  virtual ~MediaModule() = default;

  // Encodes `sound` into `sink` (see writeAudioFile).
  virtual bool writeAudio(FileSink& sink, AudioFileKind kind, const PcmSound& sound, int channels,
                          long bitRate, std::string* error) = 0;
  virtual std::optional<PcmSound> readAudio(const std::string& path, int sampleRate,
                                            std::string* error) = 0;
  // A movie of `width` x `height` frames shown `framesPerSecond` a second, written into `sink`,
  // with an AAC sound track at `soundRate` when that is not 0. None, with the reason in `error`,
  // when the encoders refuse the settings or the start of the file cannot be written.
  virtual std::unique_ptr<MovieEncoder> startMovie(FileSink& sink, int width, int height,
                                                   int framesPerSecond, int soundRate,
                                                   std::string* error) = 0;
  virtual std::optional<VideoFileContents> readVideo(const std::string& path,
                                                     std::string* error) = 0;

  virtual NSData encodeJpeg(const RgbImage& image, int quality) = 0;
  virtual std::optional<RgbImage> decodeJpeg(const NSData& data) = 0;
  virtual std::optional<JpegSize> jpegSize(const NSData& data) = 0;

  virtual RgbImage drawTestCard(const TestCard& card) = 0;
  virtual std::optional<HeldUpPicture> qrCodePicture(const std::string& text) = 0;
  virtual std::vector<FoundCode> readCodes(const RgbImage& frame) = 0;
};

// The module's file, looked for in the executable's own folder, and the function it exports.
inline constexpr const char* kMediaModuleFileName = "libdevize_media.so";
inline constexpr const char* kMediaModuleEntry = "devize_media_module";
using MediaModuleEntry = MediaModule* (*)();

// The module, opened on first use; none when it cannot be opened, with the reason in `error`
// (the first failure also tells the operator's console once).
MediaModule* mediaModule(std::string* error = nullptr);

}  // namespace dvz
