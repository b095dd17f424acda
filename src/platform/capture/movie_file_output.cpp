#include "platform/capture/movie_file_output.h"

#include <fstream>

#include "platform/capture/camera_scene.h"
#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"
#include "platform/dispatch/main_queue.h"
#include "platform/media/microphone_hearing.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

constexpr int kMovieSoundRate = 44100;
constexpr long AVErrorSessionNotRunning = -11803;
constexpr long AVErrorFileAlreadyExists = -11823;
constexpr long AVErrorDiskFull = -11807;
const char* const kDiskFullDescription =
    "Cannot Record: there is not enough available space to continue the file writing";

NSErrorPtr recordingError(long code, std::string description) {
  return std::make_shared<NSError>(NSError{AVFoundationErrorDomain, code, std::move(description)});
}

bool fileExists(const std::string& path) {
  std::ifstream file(path);
  return file.good();
}

std::string fileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

Duration frameTime(int index) {
  return Duration(std::int64_t{index} * 1'000'000 / kMovieFramesPerSecond);
}

}  // namespace

std::shared_ptr<NSURL> AVCaptureMovieFileOutput::outputFileURL() const {
  return recording_ ? recording_->url : nullptr;
}

void AVCaptureMovieFileOutput::startRecordingToOutputFileURL_recordingDelegate(
    const std::shared_ptr<NSURL>& url,
    std::weak_ptr<AVCaptureFileOutputRecordingDelegate> delegate) {
  if (isRecording() || !url) return;
  const auto owner = session();
  const auto video = connectionWithMediaType(AVMediaTypeVideo);
  NSErrorPtr refusal;
  if (!owner || !owner->isRunning()) {
    refusal = recordingError(AVErrorSessionNotRunning, "Cannot Record");
  } else if (!video) {
    refusal =
        recordingError(AVErrorNoActiveVideoConnection, "No active and enabled video connection");
  } else if (!url->isFileURL() || fileExists(url->path())) {
    refusal = recordingError(AVErrorFileAlreadyExists,
                             "Cannot Record: a file already exists at " + url->path());
  }
  if (refusal) {
    finish(url, std::move(delegate), {}, refusal);
    return;
  }
  Recording recording;
  recording.url = url;
  recording.delegate = std::move(delegate);
  recording.camera = video->input()->device();
  recording.connections.push_back(video);
  if (auto sound = connectionWithMediaType(AVMediaTypeAudio)) {
    recording.withSound = true;
    recording.connections.push_back(sound);
  }
  recording.start = MainQueue::main().now();
  // The file is there from the start of the recording; it is complete once the recording ends.
  std::string reason;
  bool outOfSpace = false;
  recording.movie = MovieFileWriter::create(url->path(), kCameraFrameWidth, kCameraFrameHeight,
                                            kMovieFramesPerSecond,
                                            recording.withSound ? kMovieSoundRate : 0, &reason,
                                            &outOfSpace);
  if (!recording.movie) {
    finish(url, recording.delegate, {},
           outOfSpace ? recordingError(AVErrorDiskFull, kDiskFullDescription)
                      : recordingError(AVErrorUnknown, "Cannot Record: " + reason));
    return;
  }

  CaptureHardware& hardware = simulatedHardware<CaptureHardware>();
  MovieRecording entry;
  entry.path = url->path();
  entry.camera = recording.camera->localizedName();
  entry.withSound = recording.withSound;
  entry.start = recording.start;
  recording.logIndex = hardware.movieRecordings.size();
  hardware.movieRecordings.push_back(entry);
  recording_ = std::move(recording);
  takeFrame();
  std::weak_ptr<AVCaptureMovieFileOutput> weak = shared_from_this();
  recording_->cameraTimer =
      MainQueue::main().scheduleRepeating(frameTime(1), [weak] {
        if (auto self = weak.lock()) self->takeFrame();
      });
  noteScreenChange();
}

AVCaptureMovieFileOutput::~AVCaptureMovieFileOutput() {
  if (recording_ && MainQueue::installed()) MainQueue::main().invalidateTimer(recording_->cameraTimer);
}

void AVCaptureMovieFileOutput::takeFrame() {
  if (!recording_) return;
  Recording& recording = *recording_;
  RgbImage frame = cameraFrame(*recording.camera, recording.start + frameTime(recording.framesSeen));
  ++recording.framesSeen;
  if (recording.latest && recording.failure.empty()) {
    recording.movie->addFrame(*recording.latest, &recording.failure);
  }
  recording.latest = std::move(frame);
}

void AVCaptureMovieFileOutput::stopRecording() {
  if (!recording_) return;
  Recording recording = std::move(*recording_);
  recording_.reset();
  MainQueue::main().invalidateTimer(recording.cameraTimer);
  const TimePoint end = MainQueue::main().now();
  const auto elapsedUs = (end - recording.start).count();
  // The movie lasts as long as the recording, to the nearest frame, and has at least one.
  const int count =
      std::max<int>(1, static_cast<int>((elapsedUs * kMovieFramesPerSecond + 500'000) / 1'000'000));
  std::string& reason = recording.failure;
  if (recording.latest && recording.framesSeen <= count && reason.empty()) {
    recording.movie->addFrame(*recording.latest, &reason);
  }
  for (int i = recording.framesSeen; i < count && reason.empty(); ++i) {
    recording.movie->addFrame(cameraFrame(*recording.camera, recording.start + frameTime(i)), &reason);
  }
  PcmSound sound;
  if (recording.withSound) sound = soundAtCaptureMicrophone(recording.start, end, kMovieSoundRate);
  const bool written =
      reason.empty() && recording.movie->finish(recording.withSound ? &sound : nullptr, &reason);
  const bool outOfSpace = recording.movie->outOfSpace();
  recording.movie.reset();

  CaptureHardware& hardware = simulatedHardware<CaptureHardware>();
  if (recording.logIndex < hardware.movieRecordings.size()) {
    MovieRecording& entry = hardware.movieRecordings[recording.logIndex];
    entry.end = end;
    entry.written = written;
    entry.frames = written ? count : 0;
  }
  noteScreenChange();
  NSErrorPtr error;
  if (!written) {
    error = outOfSpace ? recordingError(AVErrorDiskFull, kDiskFullDescription)
                       : recordingError(AVErrorDiskFull, "Cannot Save: " + reason);
  }
  finish(recording.url, recording.delegate, std::move(recording.connections), error);
}

void AVCaptureMovieFileOutput::finish(std::shared_ptr<NSURL> url,
                                      std::weak_ptr<AVCaptureFileOutputRecordingDelegate> delegate,
                                      std::vector<std::shared_ptr<AVCaptureConnection>> connections,
                                      NSErrorPtr error) {
  // Needs an output owned by a shared_ptr. The queued task holds that ownership, so `*self` is
  // valid in the callback even if everyone else has let go; the delegate is held weakly and may be
  // gone. `url` is dereferenced there, and both callers pass one that is not null.
  auto self = shared_from_this();
  MainQueue::main().async([self, url, delegate, connections, error] {
    if (auto listener = delegate.lock()) {
      listener->captureOutput_didFinishRecordingToOutputFileAtURL_fromConnections_error(
          *self, *url, connections, error);
    }
  });
}

std::vector<std::string> cameraActivityLines() {
  std::vector<std::string> lines;
  const CaptureHardware& hardware = simulatedHardware<CaptureHardware>();
  for (const MovieRecording& recording : hardware.movieRecordings) {
    if (!recording.end)
      lines.push_back("recording " + fileName(recording.path) + " from " + recording.camera);
  }
  return lines;
}

}  // namespace dvz
