// Camera Front and Camera Rear: the live preview of the wide-angle camera, "Capture", the photo,
// and "Is front camera working?" (or rear); a twin pair that differs only in the values below.
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_kit_support.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/preview_layer.h"
#include "platform/capture/still_image_output.h"
#include "platform/device/device_info.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// One row of values per camera. The shared functions below take a row and reach the camera's own
// ViewController methods through its member pointers, so a difference between the twins belongs
// here and not in a branch.
struct WideCameraTest {
  const char* name;
  const char* pageTitle;
  const char* question;
  AVCaptureDevicePosition position;
  // The selector name and the method after it are registered together for the "Capture" button, so
  // they have to describe the same action.
  const char* captureSelector;
  void (ViewController::*capture)(UIButton&);
  void (ViewController::*finishLegacy)(const std::shared_ptr<UIViewController>&,
                                       const std::shared_ptr<UIImageView>&);
  Duration legacyPromptDelay;  // from the tap on "Capture", before system 10
};

// The values are matched to the fields by position, so a new field must be added at the same place
// in both rows. The rows live as long as the program, which the delayed closure in
// captureWithWideCamera relies on when it captures one by reference.
const WideCameraTest kFront = {"Camera Front",
                               "Camera (Front)",
                               "Is front camera working?",
                               AVCaptureDevicePosition::Front,
                               "FrontcaptureButtonActionWithSender:",
                               &ViewController::FrontcaptureButtonActionWithSender,
                               &ViewController::finishLegacyFrontCapture,
                               milliseconds(2500)};
const WideCameraTest kRear = {"Camera Rear",
                              "Camera (Rear)",
                              "Is rear camera working?",
                              AVCaptureDevicePosition::Back,
                              "RearcaptureButtonActionWithSender:",
                              &ViewController::RearcaptureButtonActionWithSender,
                              &ViewController::finishLegacyRearCapture,
                              milliseconds(3500)};

void startWideCameraTest(ViewController& runner, const WideCameraTest& test) {
  runner.titlelabelTest->setText(test.pageTitle);
  runner.discriptionLabel->setText("");
  UIApplication::sharedApplication().idleTimerDisabled = true;
  runner.bTap = false;
  // Without permission the alert takes over, and neither the preview page nor the session is set
  // up.
  if (!runner.bCameraPermission) {
    runner.presentCameraDeniedAlert(test.pageTitle, test.name);
    return;
  }
  const auto page = runner.showCameraPreviewPage();

  auto skip = runner.makeSkipButton();
  addRunnerAction(*skip, runner, "skipCameraTestWithSender:", &ViewController::skipCameraTestWithSender);
  // Front and rear share one skip handler; it reads this name from the button's layer to know
  // which test to record.
  skip->layer().name = test.name;
  page->addSubview(skip);

  runner.view()->backgroundColor = UIColor::whiteColor();

  auto capture = runner.makeCameraActionButton(false);
  addRunnerAction(*capture, runner, test.captureSelector, test.capture);
  page->addSubview(capture);

  // This choice and the one in captureWithWideCamera must use the same version limit, because the
  // capture step takes its picture from the output that belongs to the chosen set-up.
  if (systemVersionAtLeast(10)) {
    runner.setupCameraSession(AVCaptureDeviceTypeBuiltInWideAngleCamera,
                              static_cast<std::int64_t>(test.position), false, test.name);
  } else {
    runner.setupLegacyCameraSession(static_cast<std::int64_t>(test.position), false, test.name);
  }
}

// Closes the preview and takes the picture. From system 10 on, the photo request carries the test
// further; before that, this function starts the still capture and schedules the question itself.
void captureWithWideCamera(ViewController& runner, const WideCameraTest& test, UIButton& sender) {
  removeButtons(*runner.ManualViewController->view());
  sender.hidden = true;
  runner.ManualViewController->dismissViewControllerAnimated(true);
  if (systemVersionAtLeast(10)) {
    runner.requestPhotoCapture();
    return;
  }
  runner.titlelabel->setText(test.pageTitle);
  // Created before the capture so that the still-image callback and the delayed finish work on the
  // same page and image view.
  auto photoPage = std::make_shared<UIViewController>();
  auto photoView = std::make_shared<UIImageView>(runner.cameraContentFrame());
  // Without a camera in the session there is no connection to take a still from; the prompt
  // still comes after its delay.
  if (auto connection = runner.cameraoutput_8_10->connectionWithMediaType(AVMediaTypeVideo)) {
    std::weak_ptr<ViewController> weak = std::static_pointer_cast<ViewController>(runner.shared_from_this());
    const std::uint64_t attempt = runner.currentAttempt();
    runner.cameraoutput_8_10->captureStillImageAsynchronouslyFromConnection_completionHandler(
        connection, [weak, attempt, photoPage, photoView](const CMSampleBufferRef& buffer,
                                                          const NSErrorPtr& error) {
          // A picture that arrives after the attempt has ended is dropped, so it cannot appear
          // over a later test.
          auto r = weak.lock();
          if (r && r->isCurrentAttempt(attempt)) r->showLegacyStillImage(buffer, error, photoPage, photoView);
        });
  }
  // The delay counts from the tap, not from the picture's arrival: 2.5 s for the front camera and
  // 3.5 s for the rear. A picture that comes later than that does not hold the question back.
  runner.afterInAttempt(test.legacyPromptDelay, [&test, photoPage, photoView](ViewController& r) {
    (r.*test.finishLegacy)(photoPage, photoView);
  });
}

void finishLegacyCapture(ViewController& runner, const WideCameraTest& test,
                         const std::shared_ptr<UIViewController>& photoPage,
                         const std::shared_ptr<UIImageView>& photoView) {
  // Clears the picture away before the question. The alert shows the page title, "Camera (Front)",
  // while the result goes under the plain name, "Camera Front".
  runner.view()->backgroundColor = UIColor::whiteColor();
  photoView->hidden = true;
  photoPage->dismissViewControllerAnimated(true);
  runner.presentViewController(runner.makeVerdictAlert(test.pageTitle, test.question, test.name),
                               true);
}

}  // namespace

void ViewController::startCameraFrontTest() { startWideCameraTest(*this, kFront); }
void ViewController::startCameraRearTest() { startWideCameraTest(*this, kRear); }

void ViewController::FrontcaptureButtonActionWithSender(UIButton& sender) {
  captureWithWideCamera(*this, kFront, sender);
}
void ViewController::RearcaptureButtonActionWithSender(UIButton& sender) {
  captureWithWideCamera(*this, kRear, sender);
}

// Reached through the finishLegacy pointer in kFront, when the delay set by the capture step runs
// out.
void ViewController::finishLegacyFrontCapture(const std::shared_ptr<UIViewController>& photoPage,
                                              const std::shared_ptr<UIImageView>& photoView) {
  finishLegacyCapture(*this, kFront, photoPage, photoView);
}
void ViewController::finishLegacyRearCapture(const std::shared_ptr<UIViewController>& photoPage,
                                             const std::shared_ptr<UIImageView>& photoView) {
  finishLegacyCapture(*this, kRear, photoPage, photoView);
}

// Serves both cameras: takes the session apart, closes the page, records the skip and starts the
// next test.
void ViewController::skipCameraTestWithSender(UIButton& sender) {
  const std::string name = sender.layer().name;
  // The name is checked first, so a button without one leaves the attempt running. Once
  // endAttempt() has succeeded, a second tap stops here and cannot record another skip.
  if (name.empty() || !endAttempt()) return;
  // The page may hold the last reference to the button, so this one keeps it alive until the
  // handler returns.
  const auto keep = sender.shared_from_this();
  sender.hidden = true;
  sender.removeFromSuperview();
  previewView->removeFromSuperview();
  removeButtons(*ManualViewController->view());
  // The session object is kept as a member, so it is stopped and then emptied; inputs or outputs
  // left in it would still be there for the next camera set-up.
  CameraSession->stopRunning();
  removeDeviceInputs(*CameraSession);
  removeOutputs(*CameraSession);
  // The layer is null when no preview was built, and the rest of the skip must still run.
  if (previewlayer) {
    previewlayer->removeFromSuperlayer();
    previewlayer->hidden = true;
  }
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back("M_" + name + "#Skip");
  sendMessage(hostMessage(name, "Skip"));
  startNextTest();
}

}  // namespace dvz
