#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/capture/capture_session.h"
#include "platform/capture/file_output_recording_delegate.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/main_queue.h"
#include "platform/foundation/url.h"
#include "platform/media/video_file.h"

namespace dvz {

// The frames a second of the movies the device records.
inline constexpr int kMovieFramesPerSecond = 10;

// AVCaptureMovieFileOutput: records what its session's camera sees (and, when the session has an
// audio input, what its microphone hears) into an MP4 file. Its video connection is
// AVCaptureOutput::connectionWithMediaType(AVMediaTypeVideo).
//
// A recording runs from startRecording... until stopRecording, the session's stop, or the output's
// removal from the session. The camera gives a frame every tenth of a second from the start, and
// each goes to the movie's encoder as it comes; at the end the sound is added and the file closed,
// and the delegate hears of it in a main-queue task of its own. A recording that cannot start (the
// session is not running, it has no camera, a file is already at the URL: the platform never
// overwrites one; the disk is full) writes nothing and ends with an error the same way; one whose
// file cannot be completed (the disk filled up) leaves no file and ends with an error.
class AVCaptureMovieFileOutput : public AVCaptureOutput,
                                 public std::enable_shared_from_this<AVCaptureMovieFileOutput> {
 public:
  ~AVCaptureMovieFileOutput() override;
  void startRecordingToOutputFileURL_recordingDelegate(
      const std::shared_ptr<NSURL>& outputFileURL,
      std::weak_ptr<AVCaptureFileOutputRecordingDelegate> delegate);
  void stopRecording();
  bool isRecording() const { return recording_.has_value(); }
  // The file of the recording under way; none while none is.
  std::shared_ptr<NSURL> outputFileURL() const;

 protected:
  void sessionDidStopRunning() override { stopRecording(); }

 private:
  struct Recording {
    std::shared_ptr<NSURL> url;
    std::weak_ptr<AVCaptureFileOutputRecordingDelegate> delegate;
    std::shared_ptr<AVCaptureDevice> camera;
    std::vector<std::shared_ptr<AVCaptureConnection>> connections;
    bool withSound = false;
    TimePoint start{};
    std::size_t logIndex = 0;
    std::unique_ptr<MovieFileWriter> movie;
    std::optional<RgbImage> latest;  // the latest frame, encoded once the next one comes
    int framesSeen = 0;               // the frames the camera gave
    std::string failure;              // why a frame could not be added
    TaskId cameraTimer = 0;
  };
  // The camera's next frame; the one before it goes to the encoder.
  void takeFrame();
  void finish(std::shared_ptr<NSURL> url,
              std::weak_ptr<AVCaptureFileOutputRecordingDelegate> delegate,
              std::vector<std::shared_ptr<AVCaptureConnection>> connections, NSErrorPtr error);

  std::optional<Recording> recording_;
};

}  // namespace dvz
