/*
 * Hands encoding and decoding to the media module and passes the caller's `error` along; without
 * the module, neither function touches the file.
 */
#include "platform/media/audio_file.h"

#include <cstdio>

#include "platform/foundation/disk_file.h"
#include "platform/media/media_module.h"

namespace dvz {

bool writeAudioFile(const std::string& path, AudioFileKind kind, const PcmSound& sound,
                    int channels, long bitRate, std::string* error) {
  MediaModule* media = mediaModule(error);
  if (media == nullptr) return false;
  auto file = DiskFileWriter::create(path, error);
  if (!file) return false;
  const bool written = media->writeAudio(*file, kind, sound, channels, bitRate, error);
  // Encoding may succeed and closing still fail, so both must pass; only the closing failure needs
  // its message built here.
  if (written && file->close()) return true;
  if (written && error != nullptr) *error = "cannot write " + path + ": " + file->failure();
  // Destroys the writer first, so that the removal comes after its last use of the path.
  file.reset();
  std::remove(path.c_str());
  return false;
}

std::optional<PcmSound> readAudioFile(const std::string& path, int sampleRate,
                                      std::string* error) {
  MediaModule* media = mediaModule(error);
  if (media == nullptr) return std::nullopt;
  return media->readAudio(path, sampleRate, error);
}

}  // namespace dvz
