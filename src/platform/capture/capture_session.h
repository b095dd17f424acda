#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/capture/capture_device.h"
#include "platform/foundation/error.h"

namespace dvz {

class AVCaptureSession;

// Where a session's data enters: a device input is one camera or the microphone.
class AVCaptureInput {
 public:
  virtual ~AVCaptureInput() = default;
};

class AVCaptureDeviceInput : public AVCaptureInput {
 public:
  // None, and the error, when the device cannot be used: it is gone, its hardware fails, or the
  // application may not use it.
  static std::shared_ptr<AVCaptureDeviceInput> deviceInputWithDevice_error(
      const std::shared_ptr<AVCaptureDevice>& device, NSErrorPtr* error);

  explicit AVCaptureDeviceInput(std::shared_ptr<AVCaptureDevice> device)
      : device_(std::move(device)) {}
  const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

 private:
  std::shared_ptr<AVCaptureDevice> device_;
};

enum class AVCaptureVideoStabilizationMode { Off = 0, Standard = 1, Cinematic = 2, Auto = -1 };

// The link between an input of the session and one of its outputs, for one media type.
class AVCaptureConnection {
 public:
  AVCaptureConnection(AVMediaType mediaType, std::shared_ptr<AVCaptureDeviceInput> input)
      : mediaType_(std::move(mediaType)), input_(std::move(input)) {}

  const AVMediaType& mediaType() const { return mediaType_; }
  const std::shared_ptr<AVCaptureDeviceInput>& input() const { return input_; }
  bool isVideoStabilizationSupported() const { return mediaType_ == AVMediaTypeVideo; }
  AVCaptureVideoStabilizationMode preferredVideoStabilizationMode =
      AVCaptureVideoStabilizationMode::Off;

 private:
  friend class AVCaptureOutput;
  AVMediaType mediaType_;
  std::shared_ptr<AVCaptureDeviceInput> input_;
};

// Where a session's data leaves. An output is in at most one session.
class AVCaptureOutput {
 public:
  virtual ~AVCaptureOutput() = default;

  // The session this output is in, if any.
  std::shared_ptr<AVCaptureSession> session() const { return session_.lock(); }
  // The connection from the session's first input of that media type whose device is still
  // there; none without one. The same connection object serves while that input stays.
  std::shared_ptr<AVCaptureConnection> connectionWithMediaType(const AVMediaType& mediaType);

 protected:
  // The session this output is in starts or stops carrying data to it (also when the output is
  // added to or removed from a running session).
  virtual void sessionDidStartRunning() {}
  virtual void sessionDidStopRunning() {}

 private:
  friend class AVCaptureSession;
  std::weak_ptr<AVCaptureSession> session_;
  std::map<AVMediaType, std::shared_ptr<AVCaptureConnection>> connections_;
};

// AVCaptureSession: inputs and outputs in the order added, a preset and a running state. Adding
// what is already there, or an output that another session holds, changes nothing.
class AVCaptureSession : public std::enable_shared_from_this<AVCaptureSession> {
 public:
  ~AVCaptureSession();

  bool isRunning() const { return running_; }
  // Stopping ends what the outputs were doing with the data (a recording is finished).
  void startRunning();
  void stopRunning();
  // How many sessions of the process are running now.
  static std::size_t runningSessions();

  AVCaptureSessionPreset sessionPreset = AVCaptureSessionPresetHigh;

  const std::vector<std::shared_ptr<AVCaptureInput>>& inputs() const { return inputs_; }
  const std::vector<std::shared_ptr<AVCaptureOutput>>& outputs() const { return outputs_; }
  bool canAddInput(const std::shared_ptr<AVCaptureInput>& input) const;
  bool canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const;
  void addInput(const std::shared_ptr<AVCaptureInput>& input);
  void removeInput(const std::shared_ptr<AVCaptureInput>& input);
  void addOutput(const std::shared_ptr<AVCaptureOutput>& output);
  void removeOutput(const std::shared_ptr<AVCaptureOutput>& output);

  // The camera whose picture the session carries while it runs: its first video device input's
  // device, if that is still there.
  std::shared_ptr<AVCaptureDevice> liveCamera() const;

 private:
  bool running_ = false;
  std::vector<std::shared_ptr<AVCaptureInput>> inputs_;
  std::vector<std::shared_ptr<AVCaptureOutput>> outputs_;
};

}  // namespace dvz
