// The capture-session set-up of the camera tests, in its two forms (the discovery session from
// system 10 on, the device list before), and the ending of a test whose camera is not there.
#include <algorithm>

#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_kit_support.h"
#include "platform/capture/capture_discovery_session.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/movie_file_output.h"
#include "platform/capture/photo_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/still_image_output.h"
#include "platform/foundation/console.h"
#include "platform/foundation/file_manager.h"
#include "platform/foundation/url.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// Makes the camera's input and adds it; prints why when it cannot be made.
std::shared_ptr<AVCaptureDeviceInput> addCameraInput(AVCaptureSession& session,
                                                     const std::shared_ptr<AVCaptureDevice>& camera) {
  NSErrorPtr error;
  auto input = AVCaptureDeviceInput::deviceInputWithDevice_error(camera, &error);
  if (!input) {
    Console::print(error ? error->localizedDescription : std::string());
    return nullptr;
  }
  session.addInput(input);
  return input;
}

// The video tests' part of the set-up: the microphone, the movie output, the high preset,
// stabilisation where the camera offers it, and the file to record to.
void addVideoCapture(ViewController& runner) {
  AVCaptureSession& session = *runner.CameraSession;
  if (auto microphone = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeAudio)) {
    runner.input_microphone = addCameraInput(session, microphone);
  }
  session.addOutput(runner.video_output);
  session.sessionPreset = AVCaptureSessionPresetHigh;
  if (auto connection = runner.video_output->connectionWithMediaType(AVMediaTypeVideo);
      connection && connection->isVideoStabilizationSupported()) {
    connection->preferredVideoStabilizationMode = AVCaptureVideoStabilizationMode::Auto;
  }
  const auto folder = NSURL::fileURLWithPath(NSTemporaryDirectory());
  runner.outputURL = folder ? folder->URLByAppendingPathComponent("cam_video.mp4") : nullptr;
}

// A new preview of the session in previewView, and the session running.
void startPreview(ViewController& runner) {
  runner.previewlayer = AVCaptureVideoPreviewLayer::layerWithSession(runner.CameraSession);
  runner.previewlayer->videoGravity = AVLayerVideoGravityResizeAspectFill;
  runner.previewlayer->frame = runner.previewView->layer().bounds();
  runner.previewView->layer().addSublayer(runner.previewlayer);
  runner.CameraSession->startRunning();
}

}  // namespace

void ViewController::setupCameraSession(const std::string& deviceType, std::int64_t position,
                                        bool video, const std::string& testName) {
  auto photoOutput = std::make_shared<AVCapturePhotoOutput>();
  cameraoutputios10 = photoOutput;

  const auto discovery = AVCaptureDeviceDiscoverySession::discoverySessionWithDeviceTypes_mediaType_position(
      {deviceType}, AVMediaTypeVideo, static_cast<AVCaptureDevicePosition>(position));
  currentCamera = nullptr;
  for (const auto& device : discovery->devices()) {
    if (static_cast<std::int64_t>(device->position()) == position) currentCamera = device;
  }

  removeDeviceInputs(*CameraSession);
  if (!currentCamera) {
    reportMissingCamera(testName);
    return;
  }
  captureinput = addCameraInput(*CameraSession, currentCamera);

  if (video) {
    addVideoCapture(*this);
  } else {
    CameraSession->sessionPreset = AVCaptureSessionPresetPhoto;
    photoOutput->setPreparedPhotoSettingsArray_completionHandler(
        {AVCapturePhotoSettings::photoSettingsWithFormat({{AVVideoCodecKey, AVVideoCodecJPEG}})});
    removeOutputs(*CameraSession);
    CameraSession->addOutput(photoOutput);
  }

  startPreview(*this);
}

void ViewController::setupLegacyCameraSession(std::int64_t position, bool video,
                                              const std::string& testName) {
  std::shared_ptr<AVCaptureDevice> camera;
  for (const auto& device : AVCaptureDevice::devices()) {
    if (device->hasMediaType(AVMediaTypeVideo) &&
        static_cast<std::int64_t>(device->position()) == position) {
      camera = device;
    }
  }

  removeDeviceInputs(*CameraSession);
  if (!camera) {
    reportMissingCamera(testName);
    return;
  }
  captureinput = addCameraInput(*CameraSession, camera);

  if (video) {
    addVideoCapture(*this);
  } else {
    cameraoutput_8_10->outputSettings = {{AVVideoCodecKey, AVVideoCodecJPEG}};
    const auto outputs = CameraSession->outputs();
    const bool allStillOutputs = std::all_of(outputs.begin(), outputs.end(), [](const auto& output) {
      return std::dynamic_pointer_cast<AVCaptureStillImageOutput>(output) != nullptr;
    });
    if (allStillOutputs) removeOutputs(*CameraSession);
    CameraSession->addOutput(cameraoutput_8_10);
    CameraSession->sessionPreset = AVCaptureSessionPresetPhoto;
  }

  startPreview(*this);
}

// The test ends with "Fail" once its start has returned, so that the next token, not this one
// again, is the one at indx; the page it had laid out goes with it, buttons included, so that no
// later test's page carries a live button of this one.
void ViewController::reportMissingCamera(const std::string& testName) {
  afterInAttempt(Duration{0}, [testName](ViewController& runner) {
    if (!runner.endAttempt()) return;
    runner.discriptionLabel->setText("");
    runner.previewView->removeFromSuperview();
    removeButtons(*runner.ManualViewController->view());
    // The video tests' badge and the autofocus animation, when the test had placed them.
    const auto page = runner.ManualViewController->view();
    for (const std::shared_ptr<UIView>& placed :
         {std::static_pointer_cast<UIView>(runner.Countlabelinfo), std::static_pointer_cast<UIView>(runner.AutofocusGIF)}) {
      if (placed && placed->superview() == page) placed->removeFromSuperview();
    }
    runner.sendMessage(hostMessage(testName, "Fail"));
    runner.TestResult.push_back("M_" + testName + "#Fail");
    runner.ManualViewController->dismissViewControllerAnimated(true);
    runner.startNextTest();
  });
}

}  // namespace dvz
