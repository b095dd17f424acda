#pragma once

#include <memory>
#include <vector>

namespace dvz {

class AVCaptureDevice;

// Capture graph objects. The runner makes them once; the camera tests configure and run them.
class AVCaptureInput {
 public:
  virtual ~AVCaptureInput() = default;
};

class AVCaptureDeviceInput : public AVCaptureInput {
 public:
  explicit AVCaptureDeviceInput(std::shared_ptr<AVCaptureDevice> device = nullptr)
      : device_(std::move(device)) {}
  const std::shared_ptr<AVCaptureDevice>& device() const { return device_; }

 private:
  std::shared_ptr<AVCaptureDevice> device_;
};

class AVCaptureOutput {
 public:
  virtual ~AVCaptureOutput() = default;
};

class AVCaptureStillImageOutput : public AVCaptureOutput {};
class AVCaptureMovieFileOutput : public AVCaptureOutput {};

class AVCaptureSession {
 public:
  bool isRunning() const { return running_; }
  void startRunning() { running_ = true; }
  void stopRunning() { running_ = false; }
  const std::vector<std::shared_ptr<AVCaptureInput>>& inputs() const { return inputs_; }
  const std::vector<std::shared_ptr<AVCaptureOutput>>& outputs() const { return outputs_; }
  void addInput(std::shared_ptr<AVCaptureInput> input) { inputs_.push_back(std::move(input)); }
  void addOutput(std::shared_ptr<AVCaptureOutput> output) { outputs_.push_back(std::move(output)); }

 private:
  bool running_ = false;
  std::vector<std::shared_ptr<AVCaptureInput>> inputs_;
  std::vector<std::shared_ptr<AVCaptureOutput>> outputs_;
};

class AVCaptureVideoPreviewLayer {
 public:
  explicit AVCaptureVideoPreviewLayer(std::shared_ptr<AVCaptureSession> session)
      : session_(std::move(session)) {}
  const std::shared_ptr<AVCaptureSession>& session() const { return session_; }

 private:
  std::shared_ptr<AVCaptureSession> session_;
};

}  // namespace dvz
