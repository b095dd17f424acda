// The photo path of the camera tests: the request, the platform's callbacks, the photo on the
// page, the verdict prompt, the still image of systems before 10, and the ending of a capture
// that yields no photo.
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_prompts.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/photo_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/still_image_output.h"
#include "core/test_list.h"
#include "platform/foundation/console.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

constexpr Duration kPhotoStepDelay = milliseconds(100);
constexpr Duration kPhotoShownFor = milliseconds(3500);
const char* const kAppTitle = "QuellMar Devezo Devizevivod";

// An error as the platform describes it in a log line; "(null)" for none.
std::string describeError(const NSErrorPtr& error) {
  if (!error) return "(null)";
  return "Error Domain=" + error->domain + " Code=" + std::to_string(error->code) + " \"" +
         error->localizedDescription + "\"";
}

std::shared_ptr<AVCapturePhotoOutput> photoOutputOf(const ViewController& runner) {
  return std::static_pointer_cast<AVCapturePhotoOutput>(runner.cameraoutputios10);
}

// What the prompt and the failed capture both do: the runner behind the page, the page closed,
// the session stopped without the test's camera input and photo output.
void tearDownPhotoCapture(ViewController& runner) {
  runner.view()->backgroundColor = UIColor::whiteColor();
  runner.titlelabel->setText(kAppTitle);
  runner.ManualViewController->dismissViewControllerAnimated(true);
  runner.CameraSession->stopRunning();
  if (runner.captureinput) runner.CameraSession->removeInput(runner.captureinput);
  if (auto output = photoOutputOf(runner)) runner.CameraSession->removeOutput(output);
}

// The photo goes, the capture is torn down, and the prompt of the page's title comes up; a title
// that no row has shows none.
void promptByPageTitle(ViewController& runner, const std::shared_ptr<UIImageView>& photoView,
                       bool withoutUltrawide) {
  photoView->removeFromSuperview();
  tearDownPhotoCapture(runner);
  const CameraPromptRow* row =
      cameraPromptRowForTitle(runner.titlelabelTest->text(), withoutUltrawide);
  if (!row) return;
  runner.presentViewController(runner.makeVerdictAlert(std::string(row->pageTitle),
                                                       std::string(row->question),
                                                       std::string(row->testName)),
                               true);
}

}  // namespace

void ViewController::requestPhotoCapture() {
  auto output = photoOutputOf(*this);
  if (!output) return;
  output->capturePhotoWithSettings_delegate(AVCapturePhotoSettings::photoSettings(), self());
}

void ViewController::captureOutput_didFinishProcessingPhoto_error(
    AVCapturePhotoOutput&, const std::shared_ptr<AVCapturePhoto>& photo, const NSErrorPtr&) {
  const NSDataPtr data = photo ? photo->fileDataRepresentation() : nullptr;
  auto image = UIImage::imageWithData(data);
  if (!image) return failPhotoCapture();
  afterInAttempt(kPhotoStepDelay, [image](ViewController& runner) {
    // The preview goes on the main queue, with the rest of the screen work.
    if (runner.previewlayer) runner.previewlayer->removeFromSuperlayer();
    runner.showCapturedPhoto(image, &ViewController::promptCameraVerdict);
  });
}

void ViewController::
    captureOutput_didFinishProcessingPhotoSampleBuffer_previewPhotoSampleBuffer_resolvedSettings_bracketSettings_error(
        AVCapturePhotoOutput&, const CMSampleBufferRef& photoSampleBuffer,
        const CMSampleBufferRef& previewPhotoSampleBuffer, const AVCaptureResolvedPhotoSettings&,
        const AVCaptureBracketedStillImageSettings*, const NSErrorPtr& error) {
  if (error || !photoSampleBuffer) {
    Console::print("Error capturing photo: " + describeError(error));
    return failPhotoCapture();
  }
  auto image = UIImage::imageWithData(
      AVCapturePhotoOutput::JPEGPhotoDataRepresentationForJPEGSampleBuffer_previewPhotoSampleBuffer(
          photoSampleBuffer, previewPhotoSampleBuffer));
  if (!image) return failPhotoCapture();
  afterInAttempt(kPhotoStepDelay, [image](ViewController& runner) {
    if (runner.previewlayer) runner.previewlayer->removeFromSuperlayer();
    runner.showCapturedPhoto(image, &ViewController::promptCameraVerdictWithoutUltrawide);
  });
}

void ViewController::showCapturedPhoto(const std::shared_ptr<UIImage>& image,
                                       PhotoContinuation continuation) {
  auto photoView = std::make_shared<UIImageView>(cameraContentFrame());
  ManualViewController->view()->addSubview(photoView);
  presentViewController(ManualViewController, true);
  photoView->image = image;
  photoView->contentMode = UIViewContentMode::ScaleToFill;
  afterInAttempt(kPhotoShownFor, [photoView, continuation](ViewController& runner) {
    (runner.*continuation)(photoView);
  });
}

void ViewController::promptCameraVerdict(const std::shared_ptr<UIImageView>& photoView) {
  promptByPageTitle(*this, photoView, false);
}

void ViewController::promptCameraVerdictWithoutUltrawide(
    const std::shared_ptr<UIImageView>& photoView) {
  promptByPageTitle(*this, photoView, true);
}

// A capture that yields no photo would leave the run on the runner screen with nothing to answer:
// it is the test's failure instead, reported with the kit's "Fail" as for a missing camera.
void ViewController::failPhotoCapture() {
  afterInAttempt(Duration{0}, [](ViewController& runner) {
    if (runner.previewlayer) runner.previewlayer->removeFromSuperlayer();
    tearDownPhotoCapture(runner);
    const CameraPromptRow* row = cameraPromptRowForTitle(runner.titlelabelTest->text(), false);
    if (!row || !runner.endAttempt()) return;
    const std::string name(row->testName);
    runner.sendMessage(hostMessage(name, "Fail"));
    runner.TestResult.push_back("M_" + name + "#Fail");
    runner.startNextTest();
  });
}

void ViewController::showLegacyStillImage(const CMSampleBufferRef& buffer, const NSErrorPtr&,
                                          const std::shared_ptr<UIViewController>& photoPage,
                                          const std::shared_ptr<UIImageView>& photoView) {
  auto image = UIImage::imageWithData(AVCaptureStillImageOutput::jpegStillImageNSDataRepresentation(buffer));
  photoPage->modalPresentationStyle = UIModalPresentationStyle::FullScreen;
  photoPage->view()->addSubview(photoView);
  presentViewController(photoPage, true);
  photoView->image = image;
  photoView->contentMode = UIViewContentMode::ScaleToFill;
  if (previewlayer) previewlayer->removeFromSuperlayer();
  CameraSession->stopRunning();
  if (captureinput) CameraSession->removeInput(captureinput);
  CameraSession->removeOutput(cameraoutput_8_10);
  titlelabel->setText(kAppTitle);
}

}  // namespace dvz
