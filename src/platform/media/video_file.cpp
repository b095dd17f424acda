#include "platform/media/video_file.h"

#include <cstdio>

#include "platform/foundation/disk_file.h"
#include "platform/media/media_module.h"

namespace dvz {

MovieFileWriter::MovieFileWriter(std::string path, std::unique_ptr<DiskFileWriter> file)
    : path_(std::move(path)), file_(std::move(file)) {}

MovieFileWriter::~MovieFileWriter() {
  if (!file_) return;
  // A movie that was never completed leaves no file.
  encoder_.reset();
  file_.reset();
  std::remove(path_.c_str());
}

std::unique_ptr<MovieFileWriter> MovieFileWriter::create(const std::string& path, int width,
                                                         int height, int framesPerSecond,
                                                         int soundRate, std::string* error,
                                                         bool* outOfSpace) {
  if (outOfSpace != nullptr) *outOfSpace = false;
  MediaModule* media = mediaModule(error);
  if (media == nullptr) return nullptr;
  auto file = DiskFileWriter::create(path, error, outOfSpace);
  if (!file) return nullptr;
  std::unique_ptr<MovieFileWriter> writer(new MovieFileWriter(path, std::move(file)));
  writer->encoder_ =
      media->startMovie(*writer->file_, width, height, framesPerSecond, soundRate, error);
  if (!writer->encoder_) {
    if (outOfSpace != nullptr) *outOfSpace = writer->file_->outOfSpace();
    return nullptr;
  }
  return writer;
}

bool MovieFileWriter::addFrame(const RgbImage& frame, std::string* error) {
  if (failed_ || !encoder_) return false;
  failed_ = !encoder_->addFrame(frame, error);
  return !failed_;
}

bool MovieFileWriter::finish(const PcmSound* sound, std::string* error) {
  if (!encoder_ || !file_) return false;
  bool done = !failed_ && encoder_->finish(sound, error);
  encoder_.reset();
  if (done && !file_->close()) {
    done = false;
    if (error != nullptr) *error = "cannot write " + path_ + ": " + file_->failure();
  }
  if (done) file_.reset();
  return done;
}

bool MovieFileWriter::outOfSpace() const { return file_ && file_->outOfSpace(); }

std::optional<VideoFileContents> readVideoFile(const std::string& path, std::string* error) {
  MediaModule* media = mediaModule(error);
  if (media == nullptr) return std::nullopt;
  return media->readVideo(path, error);
}

}  // namespace dvz
