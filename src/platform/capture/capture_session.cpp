/*
 * Ties inputs and outputs together in sessions and tells the outputs when data starts and stops. A
 * session shares ownership of both, while an output points back weakly; that link marks the output
 * as taken and leads it to the inputs when it needs a connection. Connections are made on request
 * and kept in the output, one for each media type. A process-wide count follows the running flags
 * of the sessions.
 */
#include "platform/capture/capture_session.h"

#include <algorithm>

#include "platform/capture/capture_hardware.h"
#include "platform/device/simulated_device.h"

namespace dvz {
namespace {

template <class T>
bool contains(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void erase(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

NSError deviceError(long code, std::string description) {
  return NSError{AVFoundationErrorDomain, code, std::move(description)};
}

// Must change together with a session's running_ flag; the early returns in startRunning() and
// stopRunning() keep a repeated call from counting twice.
std::size_t& runningCount() {
  static std::size_t count = 0;
  return count;
}

}  // namespace

// The order of the checks decides which error is reported: a camera that is gone gives "not
// connected" even when permission is also lacking, and the hardware fault is looked at last.
std::shared_ptr<AVCaptureDeviceInput> AVCaptureDeviceInput::deviceInputWithDevice_error(
    const std::shared_ptr<AVCaptureDevice>& device, NSErrorPtr* error) {
  if (!device || !device->isConnected()) {
    setErrorOut(error, deviceError(AVErrorDeviceNotConnected, "Cannot Open Camera"));
    return nullptr;
  }
  const AVMediaType media = device->hasMediaType(AVMediaTypeVideo) ? AVMediaTypeVideo
                                                                   : AVMediaTypeAudio;
  if (AVCaptureDevice::authorizationStatusForMediaType(media) != AVAuthorizationStatus::Authorized) {
    setErrorOut(error, deviceError(AVErrorApplicationIsNotAuthorizedToUseDevice,
                                   "Cannot use " + device->localizedName()));
    return nullptr;
  }
  // The microphone has no entry in the list. For a camera, isConnected() above has already checked
  // the index against the list's size.
  if (device->hardwareIndex() >= 0) {
    const auto& camera =
        simulatedHardware<CaptureHardware>().cameras[static_cast<std::size_t>(device->hardwareIndex())];
    if (camera.inputFault) {
      setErrorOut(error, deviceError(AVErrorUnknown, *camera.inputFault));
      return nullptr;
    }
  }
  return std::make_shared<AVCaptureDeviceInput>(device);
}

std::shared_ptr<AVCaptureConnection> AVCaptureOutput::connectionWithMediaType(
    const AVMediaType& mediaType) {
  auto owner = session_.lock();
  std::shared_ptr<AVCaptureDeviceInput> source;
  if (owner) {
    for (const auto& input : owner->inputs()) {
      auto deviceInput = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
      if (deviceInput && deviceInput->device()->hasMediaType(mediaType) &&
          deviceInput->device()->isConnected()) {
        source = deviceInput;
        break;
      }
    }
  }
  if (!source) {
    // Forgets the cached connection, so a device that comes back gets a new one with default
    // settings.
    connections_.erase(mediaType);
    return nullptr;
  }
  auto& connection = connections_[mediaType];
  // A connection belongs to one input. When another input becomes the source, a new object
  // replaces it and its stabilization mode starts at Off again.
  if (!connection || connection->input_ != source) {
    connection = std::make_shared<AVCaptureConnection>(mediaType, source);
  }
  return connection;
}

AVCaptureSession::~AVCaptureSession() {
  // A session destroyed while running must still give back its place in the count.
  if (running_) --runningCount();
  for (auto& output : outputs_) output->session_.reset();
}

std::size_t AVCaptureSession::runningSessions() { return runningCount(); }

bool AVCaptureSession::canAddInput(const std::shared_ptr<AVCaptureInput>& input) const {
  return input && !contains(inputs_, input);
}

bool AVCaptureSession::canAddOutput(const std::shared_ptr<AVCaptureOutput>& output) const {
  // The weak link expires with its session, so an output whose session was destroyed can be added
  // again.
  return output && !contains(outputs_, output) && !output->session_.lock();
}

void AVCaptureSession::addInput(const std::shared_ptr<AVCaptureInput>& input) {
  if (canAddInput(input)) inputs_.push_back(input);
}

void AVCaptureSession::removeInput(const std::shared_ptr<AVCaptureInput>& input) {
  erase(inputs_, input);
}

void AVCaptureSession::addOutput(const std::shared_ptr<AVCaptureOutput>& output) {
  if (!canAddOutput(output)) return;
  // Weak, so that session and output do not keep each other alive. It is empty unless the session
  // itself is owned by a shared_ptr.
  output->session_ = weak_from_this();
  outputs_.push_back(output);
  if (running_) output->sessionDidStartRunning();
}

void AVCaptureSession::removeOutput(const std::shared_ptr<AVCaptureOutput>& output) {
  if (!output || !contains(outputs_, output)) return;
  // The argument may be a reference into outputs() itself, so this copy keeps the output alive
  // after its element is erased.
  const auto keep = output;
  // The callback runs before the link is cut, so the output can still reach its session while it
  // finishes.
  if (running_) output->sessionDidStopRunning();
  output->session_.reset();
  output->connections_.clear();
  erase(outputs_, output);
}

void AVCaptureSession::startRunning() {
  if (running_) return;
  running_ = true;
  ++runningCount();
  // A callback may add or remove outputs, which would invalidate iteration over outputs_, so the
  // loop runs over a copy. The flag is already set, and addOutput() therefore starts an output
  // added meanwhile.
  const auto outputs = outputs_;
  for (const auto& output : outputs) output->sessionDidStartRunning();
}

void AVCaptureSession::stopRunning() {
  if (!running_) return;
  // Cleared before the callbacks, so outputs that ask find the session stopped.
  running_ = false;
  --runningCount();
  const auto outputs = outputs_;
  for (const auto& output : outputs) output->sessionDidStopRunning();
}

// Only the first video input counts: if its camera is gone the result is null, even with a second
// camera connected. connectionWithMediaType() differs here, as it moves on to the next connected
// input.
std::shared_ptr<AVCaptureDevice> AVCaptureSession::liveCamera() const {
  for (const auto& input : inputs_) {
    auto deviceInput = std::dynamic_pointer_cast<AVCaptureDeviceInput>(input);
    if (deviceInput && deviceInput->device()->hasMediaType(AVMediaTypeVideo)) {
      return deviceInput->device()->isConnected() ? deviceInput->device() : nullptr;
    }
  }
  return nullptr;
}

}  // namespace dvz
