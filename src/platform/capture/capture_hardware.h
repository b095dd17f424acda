#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/capture/capture_device.h"
#include "platform/dispatch/clock.h"
#include "platform/privacy/permission_prompts.h"

namespace dvz {

// One camera of the simulated phone.
struct SimulatedCamera {
  AVCaptureDeviceType type = AVCaptureDeviceTypeBuiltInWideAngleCamera;
  AVCaptureDevicePosition position = AVCaptureDevicePosition::Back;
  bool hasTorch = false;
  // Not fitted, or broken off: discovery no longer lists it.
  bool missing = false;
  // Making an input for it fails with this description.
  std::optional<std::string> inputFault;
  // Its torch, as the application last set it.
  AVCaptureTorchMode torchMode = AVCaptureTorchMode::Off;
  float torchLevel = 0;
  // Taking its configuration lock fails with this description.
  std::optional<std::string> torchLockFault{};
};

// How the photo and still-image captures of every output end.
enum class PhotoCaptureOutcome {
  Ok,     // the picture the camera sees, as JPEG data
  Empty,  // neither data nor error
  Error,  // an error, and no data
};

// Something the operator holds before the cameras: a black-and-white picture (row by row, one
// byte a module, 0 black) that the test card shows at its centre, as large as fits.
struct HeldUpPicture {
  int size = 0;  // modules per side
  std::vector<std::uint8_t> modules;
};

// One movie a movie-file output recorded, from `start` until `end`.
struct MovieRecording {
  std::string path;
  std::string camera;  // the camera's name
  bool withSound = false;
  TimePoint start{};
  std::optional<TimePoint> end;
  bool written = false;  // the file was finished
  int frames = 0;
};

// The cameras' side of the simulated device: set from the device profile and by the operator,
// never by the application, which reaches it only through the capture services. The default
// cameras are the built-in model's: a front and a back wide-angle camera (the back one with the
// torch) and a back ultra-wide one.
struct CaptureHardware {
  AVAuthorizationStatus cameraStatus = AVAuthorizationStatus::NotDetermined;
  PermissionAnswer cameraAnswer = PermissionAnswer::Allow;  // the user's choice at the prompt

  std::vector<SimulatedCamera> cameras = {
      {AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Front, false, false, {}},
      {AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Back, true, false, {}},
      {AVCaptureDeviceTypeBuiltInUltraWideCamera, AVCaptureDevicePosition::Back, false, false, {}},
  };
  bool hasMicrophone = true;
  // From the capture request to the delegate's callback.
  std::int64_t captureLatencyMs = 200;
  PhotoCaptureOutcome captureOutcome = PhotoCaptureOutcome::Ok;
  std::optional<HeldUpPicture> heldUp;

  // What the cameras did (tests, the operator's screen).
  std::vector<MovieRecording> movieRecordings;
};

// What the cameras record at this moment, one line each, for the operator's screen:
// "recording cam_video.mp4 from Back Camera".
std::vector<std::string> cameraActivityLines();

}  // namespace dvz
