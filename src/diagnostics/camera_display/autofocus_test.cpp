// Camera Autofocus: the back camera's preview reads QR codes for 9 s; a code read in that window
// passes the test a second after it ends, none gives the fail image and "Do you want to retry?".
#include "core/loading_animation.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/camera_display/camera_kit_support.h"
#include "platform/capture/capture_discovery_session.h"
#include "platform/capture/capture_session.h"
#include "platform/capture/metadata_output.h"
#include "platform/capture/preview_layer.h"
#include "platform/device/device_info.h"
#include "platform/foundation/console.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

// Serves as page title, host message name and alert name. The metadata callback compares the title
// with it to tell whether this test is showing.
const char* const kName = "Camera Autofocus";
// Scheduling and cancelling must use the same string, or a skipped test would still be ended by
// its window.
const char* const kEndSelector = "endAutofocusTest";
constexpr Duration kWindow = milliseconds(9000);
// Counted from the reading, not from the start. A code read at 3 s stops the scan at 4 s, but the
// result still waits for the 9 s window to end.
constexpr Duration kScanStopsAfter = seconds(1);
constexpr Duration kPassShownFor = milliseconds(2500);
constexpr Duration kFailShownFor = milliseconds(2000);

// Safe area insets exist from system 11 on; earlier systems give the same distance through the
// layout guide.
double bottomInset(ViewController& runner) {
  if (systemVersionAtLeast(11)) return runner.view()->safeAreaInsets().bottom;
  return runner.bottomLayoutGuide().length;
}

// The last back camera: a wide-angle one found by discovery, or any from the device list before
// system 10.
std::shared_ptr<AVCaptureDevice> findBackCamera() {
  // Stays null when nothing matches, which the caller must check. Neither loop breaks, so the last
  // match wins.
  std::shared_ptr<AVCaptureDevice> camera;
  if (systemVersionAtLeast(10)) {
    const auto discovery =
        AVCaptureDeviceDiscoverySession::discoverySessionWithDeviceTypes_mediaType_position(
            {AVCaptureDeviceTypeBuiltInWideAngleCamera}, AVMediaTypeVideo,
            AVCaptureDevicePosition::Back);
    for (const auto& device : discovery->devices()) {
      if (device->position() == AVCaptureDevicePosition::Back) camera = device;
    }
    return camera;
  }
  for (const auto& device : AVCaptureDevice::devices()) {
    if (device->hasMediaType(AVMediaTypeVideo) &&
        device->position() == AVCaptureDevicePosition::Back) {
      camera = device;
    }
  }
  return camera;
}

// The session stopped, without the camera and without any code reader.
void emptyAutofocusSession(AVCaptureSession& session) {
  session.stopRunning();
  removeDeviceInputs(session);
  // A copy of the list, so that removing outputs does not disturb the loop. Outputs of other kinds
  // stay in the session.
  const auto outputs = session.outputs();
  for (const auto& output : outputs) {
    if (std::dynamic_pointer_cast<AVCaptureMetadataOutput>(output)) session.removeOutput(output);
  }
}

// Either part may be null when the test ends early. The members stay set afterwards; only their
// views are hidden and detached.
void removePreviewAndFrame(ViewController& runner) {
  if (runner.previewlayer) {
    runner.previewlayer->removeFromSuperlayer();
    runner.previewlayer->hidden = true;
  }
  if (runner.qrcodeframeview) {
    runner.qrcodeframeview->removeFromSuperview();
    runner.qrcodeframeview->hidden = true;
  }
}

}  // namespace

// Lays out the page, connects camera, code reader and preview, and schedules the end last. The two
// early returns, for a refused permission and for a missing camera, leave before any window is
// scheduled.
void ViewController::startCameraAutofocusTest() {
  titlelabelTest->setText(kName);
  // Keeps the screen from locking while nobody touches it during the window.
  UIApplication::sharedApplication().idleTimerDisabled = true;
  if (!bCameraPermission) {
    presentCameraDeniedAlert(kName, kName);
    return;
  }
  // Each run decides on its own readings: a pass left by an earlier run must not pass this one.
  AutofocusDetect = false;

  // The preview stops above the bottom inset: a screen 812 points high with an inset of 34 gives
  // 778.
  previewView->frame = CGRectMake(0, 0, screenWidth(), screenHeight() - bottomInset(*this));
  AutofocusGIF->image = loadingAnimation();
  AutofocusGIF->frame = loadingFrame();
  presentViewController(ManualViewController, true);
  const auto page = ManualViewController->view();
  page->addSubview(previewView);
  page->bringSubviewToFront(previewView);
  auto skip = addSkipButtonToPage("skipAutofocusTestWithSender:",
                                  &ViewController::skipAutofocusTestWithSender);
  discriptionLabel->setText("Getting the Autofocus result...");
  // Placed on the page now but shown only by stopAutofocusScan, once a code has been read.
  AutofocusGIF->hidden = true;
  page->addSubview(AutofocusGIF);

  const auto camera = findBackCamera();
  if (!camera) {
    reportMissingCamera(kName);
    return;
  }
  // A failed input is only printed. The test goes on, and with no code to read it ends as a
  // failure.
  NSErrorPtr error;
  if (auto input = AVCaptureDeviceInput::deviceInputWithDevice_error(camera, &error)) {
    AutofocusSession->addInput(input);
  } else {
    Console::print(error ? error->localizedDescription : std::string());
  }

  auto reader = std::make_shared<AVCaptureMetadataOutput>();
  // Added before its types are asked for, because an output offers types only once it belongs to a
  // session with a suitable input.
  AutofocusSession->addOutput(reader);
  // The callback moves and removes views, which UIKit allows only on the main thread.
  reader->setMetadataObjectsDelegate_queue(self(), MainQueue::main());
  // Without a camera the output offers no types; the window still runs to its end.
  const auto offered = reader->availableMetadataObjectTypes();
  // AVFoundation raises an exception when asked for a type the output does not offer, hence the
  // look-up first.
  if (std::find(offered.begin(), offered.end(), AVMetadataObjectTypeQRCode) != offered.end()) {
    reader->setMetadataObjectTypes({AVMetadataObjectTypeQRCode});
  }

  previewlayer = AVCaptureVideoPreviewLayer::layerWithSession(AutofocusSession);
  previewlayer->videoGravity = AVLayerVideoGravityResizeAspectFill;
  // The view's layer has the view's bounds.
  previewlayer->frame = previewView->bounds();
  previewView->layer().addSublayer(previewlayer);
  previewView->addSubview(makeAutofocusHintLabel());
  // The preview was brought to the front and covers the page, so the title and the skip button
  // have to be raised above it.
  page->bringSubviewToFront(titlelabelTest);
  page->bringSubviewToFront(skip);
  AutofocusSession->startRunning();

  // The session already runs, but its readings arrive on the main queue, so none is handled before
  // this method returns. The frame has no size until a reading places it.
  qrcodeframeview = std::make_shared<UIView>();
  qrcodeframeview->frame = CGRectZero;
  qrcodeframeview->layer().borderColor = UIColor::colorWithRed(0.98, 1.0, 0.0, 1.0);
  qrcodeframeview->layer().borderWidth = 3;
  qrcodeframeview->layer().cornerRadius = 6;
  page->addSubview(qrcodeframeview);
  page->bringSubviewToFront(qrcodeframeview);

  performInAttempt(kEndSelector, kWindow, &ViewController::endAutofocusTest);
}

// Leaves 5 points free on each side: on a screen 375 points wide the label runs from 5 to 370.
// With a top inset of 44 it starts at 99.
std::shared_ptr<UILabel> ViewController::makeAutofocusHintLabel() {
  auto label = std::make_shared<UILabel>(CGRectMake(5, topInset() + 55, screenWidth() - 10, 25));
  label->textAlignment = NSTextAlignment::Center;
  label->numberOfLines = 0;
  label->backgroundColor = UIColor::lightGrayColor().colorWithAlphaComponent(0.7);
  label->textColor = UIColor::whiteColor();
  label->layer().cornerRadius = 5;
  // Without the mask the background would still be drawn with square corners.
  label->layer().masksToBounds = true;
  label->setText("Scan any QR code to check autofocus.");
  return label;
}

// Finds the hint by type, not by a stored pointer, so any other label placed directly in
// previewView goes too. Calling it again once the hint is gone does nothing.
void ViewController::removeAutofocusHintLabels() {
  for (const auto& subview : previewView->subviews()) {
    if (std::dynamic_pointer_cast<UILabel>(subview)) subview->removeFromSuperview();
  }
}

// Turns each reading into the AutofocusDetect flag and a frame drawn around the code. Readings
// that arrive under another test's title are dropped.
void ViewController::captureOutput_didOutputMetadataObjects_fromConnection(
    AVCaptureOutput&, const std::vector<std::shared_ptr<AVMetadataObject>>& metadataObjects,
    AVCaptureConnection*) {
  if (titlelabelTest->text() != kName || !qrcodeframeview) return;
  // An empty reading withdraws an earlier detection, so the flag follows the latest reading: a
  // code at 3 s followed by an empty list at 3.5 s leaves it false until a code is read again.
  if (metadataObjects.empty()) {
    qrcodeframeview->frame = CGRectZero;
    AutofocusDetect = false;
    return;
  }
  const auto& first = metadataObjects.front();
  if (!first || first->type() != AVMetadataObjectTypeQRCode) return;
  AutofocusDetect = true;
  // Metadata bounds are fractions of the camera picture; the preview layer converts them to its
  // own points. These also suit the page, because previewView sits at the page's origin.
  const auto seen =
      previewlayer ? previewlayer->transformedMetadataObjectForMetadataObject(first) : first;
  removeAutofocusHintLabels();
  qrcodeframeview->frame = seen->bounds();
  const auto code = std::dynamic_pointer_cast<AVMetadataMachineReadableCodeObject>(first);
  // A code that was seen but not decoded still sets the flag, yet only a decoded one stops the
  // scan early. Several readings within the second each schedule a stop, which stopAutofocusScan
  // can repeat without further effect.
  if (code && code->stringValue()) {
    if (tempUiButton) tempUiButton->removeFromSuperview();
    afterInAttempt(kScanStopsAfter, [](ViewController& runner) { runner.stopAutofocusScan(); });
  }
}

// Ends the reading but not the test: the input and the reader stay in the session until
// showAutofocusResult empties it.
void ViewController::stopAutofocusScan() {
  AutofocusGIF->hidden = false;
  AutofocusSession->stopRunning();
  if (previewlayer) previewlayer->removeFromSuperlayer();
  if (qrcodeframeview) qrcodeframeview->removeFromSuperview();
}

void ViewController::endAutofocusTest() {
  finishTimedTest([](ViewController& runner) { runner.showAutofocusResult(); });
}

// Clears the page and empties the session before the verdict appears, so that a retry adds its
// camera and reader to a session without the old ones.
void ViewController::showAutofocusResult() {
  AutofocusGIF->removeFromSuperview();
  removeAutofocusHintLabels();
  removePreviewAndFrame(*this);
  previewView->removeFromSuperview();
  emptyAutofocusSession(*AutofocusSession);

  // Half of the 100-point picture is taken off each way: a centre of (187.5, 406) puts its corner
  // at (137.5, 356).
  const CGPoint centre{view()->frame.midX(), view()->frame.midY()};
  auto status = std::make_shared<UIImageView>(CGRectMake(centre.x - 50, centre.y - 50, 100, 100));
  ManualViewController->view()->addSubview(status);
  discriptionLabel->setText("");
  // A pass is sent and recorded at once, before its picture has been shown. A failure is not
  // reported here, because the user may still choose to retry.
  if (AutofocusDetect) {
    status->image = UIImage::imageNamed("Autofocus_Pass");
    sendMessage(hostMessage(kName, "Pass"));
    TestResult.push_back("M_Camera Autofocus#Pass");
    afterInAttempt(kPassShownFor,
                   [status](ViewController& runner) { runner.finishAutofocusPass(status); });
  } else {
    status->image = UIImage::imageNamed("Autofocus_fail");
    afterInAttempt(kFailShownFor,
                   [status](ViewController& runner) { runner.askAutofocusRetry(status); });
  }
}

// Moves on only if endAttempt() agrees. The skip action asks the same question before it starts
// the next test.
void ViewController::finishAutofocusPass(const std::shared_ptr<UIImageView>& status) {
  if (!endAttempt()) return;
  status->hidden = true;
  status->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  startNextTest();
}

// Does not end the attempt itself; the alert's two answers decide between another run and a
// recorded "Fail". The page is dismissed first because a view controller can present only one
// other at a time.
void ViewController::askAutofocusRetry(const std::shared_ptr<UIImageView>& status) {
  status->hidden = true;
  status->removeFromSuperview();
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(makeRetryAlert(
                            kName, [](ViewController& runner) { runner.restartCurrentTest(); },
                            [](ViewController& runner) {
                              runner.reportManualResultAndContinue(hostMessage(kName, "Fail"),
                                                                   "M_Camera Autofocus#Fail");
                            }),
                        true);
}

void ViewController::skipAutofocusTestWithSender(UIButton& sender) {
  if (!endAttempt()) return;
  // The window's end is still pending and would otherwise fire after the next test has begun.
  MainQueue::main().cancelPreviousPerformRequests(this, kEndSelector);
  // Taking the button off the page may drop its last other owner; this reference keeps it valid
  // until the method returns.
  const auto keep = sender.shared_from_this();
  sender.hidden = true;
  sender.removeFromSuperview();
  removeAutofocusHintLabels();
  previewView->removeFromSuperview();
  AutofocusGIF->hidden = true;
  AutofocusGIF->removeFromSuperview();
  emptyAutofocusSession(*AutofocusSession);
  removePreviewAndFrame(*this);
  ManualViewController->dismissViewControllerAnimated(true);
  TestResult.push_back("M_Camera Autofocus#Skip");
  sendMessage(hostMessage(kName, "Skip"));
  startNextTest();
}

}  // namespace dvz
