#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/capture/capture_session.h"
#include "platform/capture/file_output_recording_delegate.h"
#include "platform/dispatch/clock.h"
#include "platform/foundation/url.h"

namespace dvz {

// The frames a second of the movies the device records.
inline constexpr int kMovieFramesPerSecond = 10;

// AVCaptureMovieFileOutput: records what its session's camera sees (and, when the session has an
// audio input, what its microphone hears) into an MP4 file. Its video connection is
// AVCaptureOutput::connectionWithMediaType(AVMediaTypeVideo).
//
// A recording runs from startRecording... until stopRecording, the session's stop, or the output's
// removal from the session; the file is then written and closed, and the delegate hears of it in a
// main-queue task of its own. A recording that cannot start (the session is not running, it has no
// camera, a file is already at the URL: the platform never overwrites one) writes nothing and ends
// with an error the same way.
class AVCaptureMovieFileOutput : public AVCaptureOutput,
                                 public std::enable_shared_from_this<AVCaptureMovieFileOutput> {
 public:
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
  };
  void finish(std::shared_ptr<NSURL> url,
              std::weak_ptr<AVCaptureFileOutputRecordingDelegate> delegate,
              std::vector<std::shared_ptr<AVCaptureConnection>> connections, NSErrorPtr error);

  std::optional<Recording> recording_;
};

}  // namespace dvz
