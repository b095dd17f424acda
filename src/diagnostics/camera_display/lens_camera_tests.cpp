// Camera Macro and Camera Ultrawide: the photo test of an extra rear lens on the models that have
// it, and "not available" on the others; a twin pair that differs only in the values below.
#include "core/device_model.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_kit_support.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/photo_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/device/device_info.h"
#include "platform/device/model_parts.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// Drives two camera tests from one table row each. startLensCameraTest ends early with "NA" or the
// permission alert, or else shows the preview page with its two buttons and sets up the session
// for the row's lens. From there capture_button hands over to the photo path, which asks for the
// verdict, while the skip handlers meet in skipLensCameraTest, which takes the session apart and
// starts the next test. Both tests share the runner's page, session, input and output, so these
// must be released before another test uses them.
struct LensCameraTest {
  // Names the test in results and host messages, as in "M_Camera Macro#NA".
  const char* name;
  // More than a caption: the photo path looks up the verdict question by this text, and a title
  // without a row there brings up no prompt.
  const char* pageTitle;
  // Kept as an address and read only at set-up, so the row does not depend on the constant being
  // initialised before it.
  const AVCaptureDeviceType* deviceType;
  bool (*modelHasLens)(const std::string&);
  int minimumSystem;  // the set-up's
  const char* skipSelector;
  void (ViewController::*skip)(UIButton&);
  const char* unavailableImage;
  const char* unavailableText;
};

const LensCameraTest kMacro = {"Camera Macro",
                               "Camera (Macro)",
                               &AVCaptureDeviceTypeBuiltInTelephotoCamera,
                               modelHasMacroCamera,
                               10,
                               "skipMacroCameraTestWithSender:",
                               &ViewController::skipMacroCameraTestWithSender,
                               "camera_macro",
                               "Telephoto (Macro) camera is not available"};
const LensCameraTest kUltrawide = {"Camera Ultrawide",
                                   "Camera (Ultrawide)",
                                   &AVCaptureDeviceTypeBuiltInUltraWideCamera,
                                   modelHasUltrawideCamera,
                                   13,
                                   "skipUltraWideCameraTestWithSender:",
                                   &ViewController::skipUltraWideCameraTestWithSender,
                                   "ultrawide120",
                                   "Ultrawide camera is not available"};

constexpr Duration kUnavailableShownFor = milliseconds(2000);

// The dimmed icon and the text for 2000 ms, then "NA". A system older than the set-up needs is
// treated as a model without the lens: it could show no live picture and take no photo.
void showUnavailable(ViewController& runner, const LensCameraTest& test) {
  runner.presentViewController(runner.ManualViewController, true);
  auto icon = runner.makeImageView(100, 100);
  icon->image = UIImage::imageNamed(test.unavailableImage);
  icon->alpha = 0.45;
  runner.discriptionLabel->setText(test.unavailableText);
  const std::string name = test.name;
  runner.afterInAttempt(kUnavailableShownFor, [icon, name](ViewController& r) {
    r.finishTestWithStatusImage(icon, hostMessage(name, "NA"), "M_" + name + "#NA");
  });
}

void startLensCameraTest(ViewController& runner, const LensCameraTest& test) {
  runner.titlelabelTest->setText(test.pageTitle);
  runner.discriptionLabel->setText("");
  UIApplication::sharedApplication().idleTimerDisabled = true;
  runner.bTap = false;
  // Checked before the camera permission, so a model without the lens reports "NA" even where
  // access is denied. The system check matters on its own: the ultra-wide device type exists only
  // from iOS 13, the telephoto one from iOS 10.
  if (!test.modelHasLens(modelName()) || !systemVersionAtLeast(test.minimumSystem)) {
    return showUnavailable(runner, test);
  }
  const std::string name = test.name;
  if (!runner.bCameraPermission) {
    runner.presentCameraDeniedAlert(test.pageTitle, name);
    return;
  }
  const auto page = runner.showCameraPreviewPage();

  auto skip = runner.makeSkipButton();
  addRunnerAction(*skip, runner, test.skipSelector, test.skip);
  page->addSubview(skip);

  auto capture = runner.makeCameraActionButton(false);
  addRunnerAction(*capture, runner, "capture_button:", &ViewController::capture_button);
  page->addSubview(capture);

  runner.setupCameraSession(*test.deviceType, static_cast<std::int64_t>(AVCaptureDevicePosition::Back),
                            false, name);
}

}  // namespace

void ViewController::startCameraMacroTest() { startLensCameraTest(*this, kMacro); }
void ViewController::startCameraUltrawideTest() { startLensCameraTest(*this, kUltrawide); }

// The buttons go first, so a second tap cannot ask for another photo. The page closes while the
// photo is taken, and showCapturedPhoto presents it again with the picture. The title label keeps
// its text meanwhile, which the prompt needs.
void ViewController::capture_button(UIButton&) {
  removeButtons(*ManualViewController->view());
  ManualViewController->dismissViewControllerAnimated(true);
  requestPhotoCapture();
}

void ViewController::skipMacroCameraTestWithSender(UIButton& sender) {
  skipLensCameraTest(sender, "M_Camera Macro#Skip", "*%Hello#Camera Macro#Skip#%*");
}

void ViewController::skipUltraWideCameraTestWithSender(UIButton& sender) {
  skipLensCameraTest(sender, "M_Camera Ultrawide#Skip", "*%Hello#Camera Ultrawide#Skip#%*");
}

// Shared ending of both skips; `record` goes to the result list and `message` to the host.
void ViewController::skipLensCameraTest(UIButton& sender, const std::string& record,
                                        const std::string& message) {
  // Lets one ending count: if the attempt is already over, nothing is torn down or recorded twice.
  if (!endAttempt()) return;
  // Removing the button from its page may drop the last other reference to it, so this one keeps
  // `sender` valid until the method returns.
  const auto keep = sender.shared_from_this();
  sender.hidden = true;
  sender.removeFromSuperview();
  previewView->removeFromSuperview();
  removeButtons(*ManualViewController->view());
  // The session is stopped, then stripped of this test's input and output, so that the next camera
  // test can add its own. The null checks cover a skip before the set-up has created them.
  CameraSession->stopRunning();
  if (captureinput) CameraSession->removeInput(captureinput);
  if (cameraoutputios10) {
    CameraSession->removeOutput(std::static_pointer_cast<AVCapturePhotoOutput>(cameraoutputios10));
  }
  if (previewlayer) {
    previewlayer->removeFromSuperlayer();
    previewlayer->hidden = true;
  }
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back(record);
  sendMessage(message);
  // Comes last, when the session is free and the skip is recorded and sent, because the next test
  // may use the same page and session.
  startNextTest();
}

}  // namespace dvz
