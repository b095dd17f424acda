// The capture services: discovery, device inputs, sessions and their connections, the photo and
// still-image outputs on the virtual clock, and the preview layer.
#include <gtest/gtest.h>

#include "platform/capture/capture_discovery_session.h"
#include "platform/capture/capture_hardware.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/photo_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/still_image_output.h"
#include "platform/device/device_info.h"
#include "platform/media/jpeg_codec.h"
#include "platform/services/services_fixture.h"

namespace dvz {
namespace {

// Sets the simulated camera hardware to a known state, then drives discovery, inputs, sessions,
// photo and still outputs and the preview layer against it. The fixture authorizes the camera
// first, since an input is refused otherwise. sessionWith() builds the chain the later tests rest
// on: default camera, input, session, output, running. Captures end in tasks on the fixture's
// queue_, so a test starts a request, moves the virtual clock and then reads what the delegate or
// handler stored. Hardware state is shared through cameras(), and changing it affects devices and
// sessions that already exist.
class CaptureServicesTest : public ServicesTest {
 protected:
  CaptureServicesTest() { cameras().cameraStatus = AVAuthorizationStatus::Authorized; }
  // Returns a reference, so tests alter the hardware in place, and even a camera object made
  // earlier sees the change.
  CaptureHardware& cameras() { return simulatedHardware<CaptureHardware>(); }

  // Flattens each device found to "id name", for example "camera-1 Back Camera", so one vector
  // comparison checks identity, name and order together.
  std::vector<std::string> discovered(const AVCaptureDeviceType& type,
                                      AVCaptureDevicePosition position) {
    std::vector<std::string> ids;
    const auto discovery =
        AVCaptureDeviceDiscoverySession::discoverySessionWithDeviceTypes_mediaType_position(
            {type}, AVMediaTypeVideo, position);
    for (const auto& d : discovery->devices()) {
      ids.push_back(d->uniqueID() + " " + d->localizedName());
    }
    return ids;
  }

  // A running session with the back wide-angle camera and `output`.
  std::shared_ptr<AVCaptureSession> sessionWith(const std::shared_ptr<AVCaptureOutput>& output) {
    // Callers keep the returned pointer in a local for the rest of the test, so the session stays
    // alive while its output is in use.
    auto session = std::make_shared<AVCaptureSession>();
    NSErrorPtr error;
    auto input = AVCaptureDeviceInput::deviceInputWithDevice_error(
        AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo), &error);
    // EXPECT rather than ASSERT: the fatal form returns void and does not compile in a function
    // that returns a value.
    EXPECT_NE(input, nullptr);
    session->addInput(input);
    session->addOutput(output);
    session->startRunning();
    return session;
  }
};

TEST_F(CaptureServicesTest, DiscoveryFindsTheCamerasOfATypeAndPositionInTheHardwaresOrder) {
  // The added camera takes the fourth place in the list and so the id camera-3. It shares type,
  // position and name with camera-1, which leaves only the ids and their order to tell the two
  // apart.
  cameras().cameras.push_back(
      {AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Back, false, false, {}});
  EXPECT_EQ(discovered(AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Back),
            (std::vector<std::string>{"camera-1 Back Camera", "camera-3 Back Camera"}));
  EXPECT_EQ(discovered(AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Front),
            (std::vector<std::string>{"camera-0 Front Camera"}));
  // Unspecified puts no limit on the position: the ultra-wide camera is found although it is a
  // back camera.
  EXPECT_EQ(discovered(AVCaptureDeviceTypeBuiltInUltraWideCamera, AVCaptureDevicePosition::Unspecified),
            (std::vector<std::string>{"camera-2 Back Ultra Wide Camera"}));
  EXPECT_TRUE(discovered(AVCaptureDeviceTypeBuiltInTelephotoCamera, AVCaptureDevicePosition::Back).empty());
  EXPECT_TRUE(AVCaptureDevice::devices()[1]->hasTorch());
  // A missing camera drops out of discovery, but the ids of the others do not move up: the added
  // camera is still camera-3.
  cameras().cameras[1].missing = true;
  EXPECT_EQ(discovered(AVCaptureDeviceTypeBuiltInWideAngleCamera, AVCaptureDevicePosition::Back),
            (std::vector<std::string>{"camera-3 Back Camera"}));
  // The device list of older systems has the microphone too.
  EXPECT_EQ(AVCaptureDevice::devices().back()->localizedName(), "iPhone Microphone");
  EXPECT_TRUE(AVCaptureDevice::devices()[0]->hasMediaType(AVMediaTypeVideo));
  EXPECT_FALSE(AVCaptureDevice::devices()[0]->hasTorch());
}

TEST_F(CaptureServicesTest, AnInputCannotBeMadeForAGoneFailingOrForbiddenCamera) {
  const struct {
    const char* label;
    // Applied after the camera object has been obtained, so each case shows a device that was fine
    // when found and fails when opened.
    std::function<void(CaptureHardware&)> change;
    long code;
    const char* description;
  } cases[] = {
      {"gone", [](CaptureHardware& h) { h.cameras[1].missing = true; }, AVErrorDeviceNotConnected,
       "Cannot Open Camera"},
      {"failing", [](CaptureHardware& h) { h.cameras[1].inputFault = "Lens stuck"; }, AVErrorUnknown,
       "Lens stuck"},
      {"forbidden", [](CaptureHardware& h) { h.cameraStatus = AVAuthorizationStatus::Denied; },
       AVErrorApplicationIsNotAuthorizedToUseDevice, "Cannot use Back Camera"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Wipes what the previous case changed. This also resets the authorization set by the
    // fixture's constructor, so it has to be granted again on the next line.
    cameras() = CaptureHardware{};
    cameras().cameraStatus = AVAuthorizationStatus::Authorized;
    // Fetched before the change. The cases alter index 1 because that is the default video camera,
    // as the name in the "forbidden" message shows.
    auto camera = AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo);
    c.change(cameras());
    // Declared inside the loop, so an error left by an earlier case cannot satisfy the checks of
    // this one.
    NSErrorPtr error;
    EXPECT_EQ(AVCaptureDeviceInput::deviceInputWithDevice_error(camera, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code, c.code);
    EXPECT_EQ(error->localizedDescription, c.description);
  }
}

TEST_F(CaptureServicesTest, AnOutputHasAVideoConnectionOnlyWhileItsSessionHasACamera) {
  auto output = std::make_shared<AVCapturePhotoOutput>();
  // An output that is in no session has nothing to connect to.
  EXPECT_EQ(output->connectionWithMediaType(AVMediaTypeVideo), nullptr);
  auto session = sessionWith(output);
  auto connection = output->connectionWithMediaType(AVMediaTypeVideo);
  ASSERT_NE(connection, nullptr);
  // Asking again gives the same connection object, so callers may compare connections by pointer.
  EXPECT_EQ(output->connectionWithMediaType(AVMediaTypeVideo), connection);
  // sessionWith() adds a camera and no microphone, hence no audio connection.
  EXPECT_EQ(output->connectionWithMediaType(AVMediaTypeAudio), nullptr);
  // An output is in one session at a time; adding it twice changes nothing.
  auto other = std::make_shared<AVCaptureSession>();
  other->addOutput(output);
  EXPECT_TRUE(other->outputs().empty());
  session->addOutput(output);
  EXPECT_EQ(session->outputs().size(), 1u);
  // Removes the session's camera input while the output stays in place, so the connection goes
  // because of the missing camera and not because the output left.
  session->removeInput(session->inputs()[0]);
  EXPECT_EQ(output->connectionWithMediaType(AVMediaTypeVideo), nullptr);
  session->removeOutput(output);
  EXPECT_EQ(output->session(), nullptr);
}

// Implements both callback forms and logs which one ran, so a test can check the form and the
// number of calls. data and received hold the values of the latest call only.
class RecordingDelegate : public AVCapturePhotoCaptureDelegate {
 public:
  void captureOutput_didFinishProcessingPhoto_error(AVCapturePhotoOutput&,
                                                    const std::shared_ptr<AVCapturePhoto>& photo,
                                                    const NSErrorPtr& error) override {
    calls.push_back("photo");
    // The photo may be null; that case is stored as no data instead of being dereferenced.
    data = photo ? photo->fileDataRepresentation() : nullptr;
    received = error;
  }
  void
  captureOutput_didFinishProcessingPhotoSampleBuffer_previewPhotoSampleBuffer_resolvedSettings_bracketSettings_error(
      AVCapturePhotoOutput&, const CMSampleBufferRef& buffer, const CMSampleBufferRef& preview,
      const AVCaptureResolvedPhotoSettings&, const AVCaptureBracketedStillImageSettings*,
      const NSErrorPtr& error) override {
    calls.push_back("sample buffer");
    // The buffer goes to the converter unchecked. For a failed capture the converter gives null,
    // which the system 10 error case relies on.
    data = AVCapturePhotoOutput::JPEGPhotoDataRepresentationForJPEGSampleBuffer_previewPhotoSampleBuffer(
        buffer, preview);
    received = error;
  }
  std::vector<std::string> calls;
  NSDataPtr data;
  NSErrorPtr received;
};

// One callback per request, the form by system, after the hardware's latency; data, none, or an
// error as the hardware ends the capture.
TEST_F(CaptureServicesTest, APhotoRequestEndsInOneCallbackAfterTheLatency) {
  // The "no camera" row keeps the hardware outcome at Ok, so its error comes from the lacking
  // connection alone. The "empty" row ends with neither data nor an error.
  const struct {
    const char* label;
    const char* system;
    PhotoCaptureOutcome outcome;
    bool withCamera;
    const char* form;
    bool data;
    long errorCode;  // 0: none
  } cases[] = {
      {"ok", "17.5", PhotoCaptureOutcome::Ok, true, "photo", true, 0},
      {"empty", "17.5", PhotoCaptureOutcome::Empty, true, "photo", false, 0},
      {"error", "17.5", PhotoCaptureOutcome::Error, true, "photo", false, AVErrorUnknown},
      {"no camera", "17.5", PhotoCaptureOutcome::Ok, false, "photo", false,
       AVErrorNoActiveVideoConnection},
      {"ok, system 10", "10.3", PhotoCaptureOutcome::Ok, true, "sample buffer", true, 0},
      {"error, system 10", "10.3", PhotoCaptureOutcome::Error, true, "sample buffer", false,
       AVErrorUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The version picks the callback form: 10.3 gives the sample buffer and 17.5 the photo. It is
    // set before the output is made and the request starts.
    currentDeviceInfo().systemVersion = c.system;
    cameras().captureOutcome = c.outcome;
    cameras().captureLatencyMs = 250;
    auto output = std::make_shared<AVCapturePhotoOutput>();
    // Without a camera the session is an empty one that is not given the output, so the output has
    // no session at all.
    auto session = c.withCamera ? sessionWith(output) : std::make_shared<AVCaptureSession>();
    auto delegate = std::make_shared<RecordingDelegate>();
    output->capturePhotoWithSettings_delegate(AVCapturePhotoSettings::photoSettings(), delegate);
    // Brackets the 250 ms latency: nothing at 249 ms, the callback at exactly 250 ms.
    queue_.advance(milliseconds(249));
    EXPECT_TRUE(delegate->calls.empty());
    queue_.advance(milliseconds(1));
    EXPECT_EQ(delegate->calls, std::vector<std::string>{c.form});
    EXPECT_EQ(delegate->data != nullptr, c.data);
    // Decoding dereferences the data, so it is limited to the rows that expect some.
    if (c.data) {
      EXPECT_TRUE(decodeJpeg(*delegate->data).has_value());
    }
    EXPECT_EQ(delegate->received ? delegate->received->code : 0, c.errorCode);
    // Another second passes to show that no second callback follows the first.
    queue_.advance(milliseconds(1000));
    EXPECT_EQ(delegate->calls.size(), 1u);
  }
}

TEST_F(CaptureServicesTest, ADelegateThatIsGoneHearsNothing) {
  auto output = std::make_shared<AVCapturePhotoOutput>();
  auto session = sessionWith(output);
  auto delegate = std::make_shared<RecordingDelegate>();
  output->capturePhotoWithSettings_delegate(AVCapturePhotoSettings::photoSettings(), delegate);
  std::weak_ptr<RecordingDelegate> weak = delegate;
  // Drops the test's only strong reference while the capture is pending. If the output or a queued
  // task still held one after the second has passed, expired() would be false.
  delegate.reset();
  queue_.advance(milliseconds(1000));
  EXPECT_TRUE(weak.expired());
}

TEST_F(CaptureServicesTest, AStillFromTheOutputsConnectionOrAnErrorWithoutOne) {
  auto output = std::make_shared<AVCaptureStillImageOutput>();
  std::vector<std::string> results;
  // Data wins over an error, and "none" stands for neither. The lambda refers to results, which
  // must outlive both captures.
  const auto handler = [&results](const CMSampleBufferRef& buffer, const NSErrorPtr& error) {
    const NSDataPtr data = AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(buffer);
    results.push_back(data ? "still" : error ? "error " + std::to_string(error->code) : "none");
  };
  output->captureStillImageAsynchronouslyFromConnection_completionHandler(nullptr, handler);
  // Even a request that cannot succeed answers from a queued task and not inside the call; running
  // the queue delivers the error.
  EXPECT_TRUE(results.empty());
  queue_.runUntilIdle();
  auto session = sessionWith(output);
  output->captureStillImageAsynchronouslyFromConnection_completionHandler(
      output->connectionWithMediaType(AVMediaTypeVideo), handler);
  // Long enough for the hardware's default latency, which this test leaves unchanged.
  queue_.advance(milliseconds(200));
  EXPECT_EQ(results, (std::vector<std::string>{"error " + std::to_string(AVErrorNoActiveVideoConnection),
                                               "still"}));
}

TEST_F(CaptureServicesTest, ThePreviewShowsTheSessionsCameraWhileItRuns) {
  auto session = sessionWith(std::make_shared<AVCapturePhotoOutput>());
  auto layer = AVCaptureVideoPreviewLayer::layerWithSession(session);
  // renderLine() works out its text at each call: the lines below change with the session and the
  // hardware although nothing is called on the layer.
  EXPECT_EQ(layer->renderLine(), "(live preview: Back Camera)");
  session->stopRunning();
  EXPECT_EQ(layer->renderLine(), "(dark preview)");
  session->startRunning();
  // The session is running again here, so the dark preview comes from the missing camera alone.
  cameras().cameras[1].missing = true;
  EXPECT_EQ(layer->renderLine(), "(dark preview)");

  // A layer belongs to one superlayer and leaves it when removed.
  CALayer host;
  host.addSublayer(layer);
  EXPECT_EQ(layer->superlayer(), &host);
  CALayer other;
  // Adding the layer to a second parent takes it out of the first, so host ends up empty without a
  // remove call.
  other.addSublayer(layer);
  EXPECT_TRUE(host.sublayers.empty());
  layer->removeFromSuperlayer();
  EXPECT_TRUE(other.sublayers.empty());
  EXPECT_EQ(layer->superlayer(), nullptr);
}

}  // namespace
}  // namespace dvz
