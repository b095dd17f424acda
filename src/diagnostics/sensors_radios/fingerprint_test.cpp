// The Fingerprint Sensor test: on a model with Touch ID it asks for an enrolled finger, on one
// with Face ID for the enrolled face, on any other it says "NA". With nothing enrolled the page
// offers the settings or a Skip; the return from the settings starts the test afresh. Every
// message and record names "Fingerprint Sensor", whatever the page's title.
#include <string>
#include <utility>
#include <vector>

#include "core/loading_animation.h"
#include "core/page_titles.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/fingerprint_models.h"
#include "diagnostics/sensors_radios/instruction_text.h"
#include "platform/biometrics/local_authentication.h"
#include "platform/foundation/localized.h"
#include "platform/ui/uikit.h"

namespace dvz {

// What the two sensors' paths say and show.
struct ViewController::BiometricKind {
  const char* title;
  const char* checking;
  std::vector<std::pair<std::string, bool>> notEnrolled;
  const char* prompt;
  const char* reason;
  const char* passImage;
  const char* failImage;
  // Whether a failed reply that carried an error clears the prompt from the page.
  bool failWithErrorClears;
};

namespace {

const std::string kFingerprint = "Fingerprint Sensor";

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

const ViewController::BiometricKind& touchID() {
  static const ViewController::BiometricKind kind{
      kTitleFingerprintSensor,
      "Checking Fingerprint...",
      {{"Fingerprint not found\n\nTap on ", false},
       {"Open Settings", true},
       {", go to ", false},
       {"Touch ID & Passcode", true},
       {" and select ", false},
       {"Add a Fingerprint", true},
       {".", false}},
      "Please put the finger on fingerprint sensor.",
      "Kindly provide the fingerprint which is added in this device",
      "fingerprint_pass",
      "fingerprint_fail",
      false};
  return kind;
}

const ViewController::BiometricKind& faceID() {
  static const ViewController::BiometricKind kind{
      kTitleFaceID,
      "Checking Face ID...",
      {{"Face ID not found\n\nTap on ", false},
       {"Open Settings", true},
       {", go to ", false},
       {"Face ID & Passcode", true},
       {" and select ", false},
       {"Set Up Face ID", true},
       {".", false}},
      "Please show the face to the front camera.",
      "Kindly provide the face id which is saved in this device",
      "face_id_pass",
      "face_id_fail",
      true};
  return kind;
}

}  // namespace

bool hasTouchID(const std::string& name) {
  if (name == "iPhone 5s" || contains(name, "iPhone SE")) return true;
  for (const char* model :
       {"iPhone 6", "iPhone 6 Plus", "iPhone 6s", "iPhone 6s Plus", "iPhone 7", "iPhone 7 Plus",
        "iPhone 8", "iPhone 8 Plus", "iPad 5", "iPad 6", "iPad 7", "iPad 8", "iPad 9",
        "iPad Air 2", "iPad Air 3", "iPad Air 4", "iPad Pro 12.9 Inch 1st Generation",
        "iPad Pro 9.7 Inch", "iPad Pro 12.9 Inch 2nd Generation", "iPad Pro 10.5 Inch",
        "iPad Mini 3", "iPad Mini 4", "iPad Mini 5", "iPad Mini 6"}) {
    if (name == model) return true;
  }
  return false;
}

bool hasFaceID(const std::string& name) {
  for (const char* family : {"iPhone X", "iPhone 11", "iPhone 12", "iPhone 13", "iPhone 14",
                             "iPhone 15", "iPhone 16"}) {
    if (contains(name, family)) return true;
  }
  for (const char* model :
       {"iPad Pro 11 Inch", "iPad Pro 11 Inch 2nd Generation", "iPad Pro 11 Inch 3rd Generation",
        "iPad Pro 11 inch 2nd Generation", "iPad Pro 12.9 Inch 3rd Generation",
        "iPad Pro 12.9 Inch 2nd Generation", "iPad Pro 12.9 Inch 4th Generation",
        "iPad Pro 12.9 Inch 5th Generation"}) {
    if (name == model) return true;
  }
  return false;
}

void ViewController::startFingerprintSensorTest() {
  // A return after the verdict: the page closes by itself, the test is not asked again.
  if (!isCurrentAttempt(currentAttempt())) return;
  // A start (again) is an attempt of its own: what an earlier start scheduled gives no verdict.
  beginAttempt();
  setupSkipButton();
  setupSettingButton();
  SettingButton->hidden = true;
  SkipButton->hidden = true;
  ManualViewController->dismissViewControllerAnimated(true);
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  titlelabelTest->setText("Fingerprint Sensor/Face ID");

  const std::string model = modelName();
  const BiometricKind* kind = hasTouchID(model)  ? &touchID()
                              : hasFaceID(model) ? &faceID()
                                                 : nullptr;
  if (!kind) {
    discriptionLabel->setText("Device neither have FingerPrint Sensor nor Face ID.");
    auto image = makeImageView(100, 100);
    image->image = UIImage::imageNamed("fingerprint");
    image->alpha = 0.45;
    endAttempt();
    sendMessage(hostMessage(kFingerprint, "NA"));
    TestResult.push_back("M_" + kFingerprint + "#NA");
    closeReportedTestAfter(milliseconds(2000), image);
    return;
  }
  titlelabelTest->setText(kind->title);
  discriptionLabel->setText(kind->checking);
  auto loading = makeLoadingView();
  ManualViewController->view()->addSubview(loading);
  const bool touch = kind == &touchID();
  afterInAttempt(milliseconds(1500), [loading, touch](ViewController& runner) {
    if (touch) {
      runner.checkTouchID(loading);
    } else {
      runner.checkFaceID(loading);
    }
  });
}

void ViewController::checkTouchID(const std::shared_ptr<UIImageView>& loadingView) {
  checkBiometrics(touchID(), loadingView);
}

void ViewController::checkFaceID(const std::shared_ptr<UIImageView>& loadingView) {
  checkBiometrics(faceID(), loadingView);
}

void ViewController::checkBiometrics(const BiometricKind& kind,
                                     const std::shared_ptr<UIImageView>& loadingView) {
  loadingView->hidden = true;
  loadingView->removeFromSuperview();
  LAContext context;
  NSErrorPtr error;
  // Whatever the reason of a refusal, the operator is offered the enrolment.
  if (!context.canEvaluatePolicy(LAPolicy::DeviceOwnerAuthenticationWithBiometrics, &error)) {
    SettingButton->hidden = false;
    SkipButton->hidden = false;
    SettingButton->setTitle(NSLocalizedString("Open Settings", "Button"), UIControlStateNormal);
    SkipButton->setTitle(NSLocalizedString("Skip Test", "Button"), UIControlStateNormal);
    discriptionLabel->setAttributedText(
        instructionText(kind.notEnrolled, discriptionLabel->font.pointSize()));
    return;
  }
  SettingButton->hidden = true;
  SkipButton->hidden = true;
  SettingButton->removeFromSuperview();
  SkipButton->removeFromSuperview();
  context.setLocalizedFallbackTitle("");
  discriptionLabel->setText(kind.prompt);
  std::weak_ptr<ViewController> weak = self();
  context.evaluatePolicy(
      LAPolicy::DeviceOwnerAuthenticationWithBiometrics, kind.reason,
      [weak, attempt = currentAttempt(), &kind](bool success, const NSErrorPtr& replyError) {
        // The reply comes on the platform's queue: the page hears of it on the main queue.
        dispatchAfter(milliseconds(5), [weak, attempt, &kind, success, hadError = replyError != nullptr] {
          auto runner = weak.lock();
          if (runner && runner->isCurrentAttempt(attempt)) {
            runner->showBiometricResult(kind, success, hadError);
          }
        });
      });
}

void ViewController::showBiometricResult(const BiometricKind& kind, bool passed,
                                         bool replyHadError) {
  if (!endAttempt()) return;
  if (passed || (kind.failWithErrorClears && replyHadError)) discriptionLabel->setText("");
  auto image = addStatusPicture(passed ? kind.passImage : kind.failImage);
  sendMessage(hostMessage(kFingerprint, passed ? "Pass" : "Fail"));
  TestResult.push_back("M_" + kFingerprint + (passed ? "#Pass" : "#Fail"));
  closeReportedTestAfter(seconds(3), image);
}

}  // namespace dvz
