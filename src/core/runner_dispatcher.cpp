// The manual phase: its entry through "Manual Tests", the dispatcher that runs one token, the end
// of the phase at the list's marker, and the page's bottom Skip.
#include "core/manual_test_registry.h"
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/page_titles.h"
#include "core/view_controller.h"
#include "platform/ui/uikit.h"
#include "platform/capture/capture_device.h"

namespace dvz {

void ViewController::buttonActionManualWithSender(UIButton& sender) {
  Infolabel->hidden = true;
  sender.hidden = true;
  LogoImageView->hidden = true;
  LogoImageView->removeFromSuperview();

  auto page = ManualViewController->view();
  page->backgroundColor = UIColor::whiteColor();
  page->addSubview(titlelabelTest);
  page->addSubview(discriptionLabel);

  const double top = (modelIsIPad() ? 70 : 65) + topInset();
  discriptionLabel->translatesAutoresizingMaskIntoConstraints = false;
  NSLayoutConstraint::activateConstraints({
      discriptionLabel->topAnchor().constraintEqualToAnchor(page->topAnchor(), top),
      discriptionLabel->leadingAnchor().constraintEqualToAnchor(page->leadingAnchor(), 5),
      discriptionLabel->trailingAnchor().constraintEqualToAnchor(page->trailingAnchor(), -5),
  });
  discriptionLabel->font = discriptionLabel->font.fontWithSize(bodyFontSize());
  discriptionLabel->textColor = UIColor::blackColor();
  discriptionLabel->textAlignment = NSTextAlignment::Center;
  discriptionLabel->numberOfLines = 0;

  setupSettingButton();
  setupSkipButton();
  SettingButton->hidden = true;
  SkipButton->hidden = true;

  bCameraPermission = AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo) ==
                      AVAuthorizationStatus::Authorized;
  startNextTest();
}

void ViewController::startManualTest(const std::string& name) {
  const ManualTestRow* row = findManualTestRow(name, liveCallNum);
  // A row whose test is not built yet is a name that no test carries.
  const ManualTestStart start = row ? manualTestStart(row->name) : ManualTestStart{};
  if (start) {
    beginAttempt();
    sendMessage(hostMessage(std::string(row->name), "Running"));
    if (row->startsOnPresentedPage &&
        ManualViewController->presentingViewController().get() == this) {
      // Still up from an earlier ending: presenting it again would be refused and never complete.
      start(*this);
    } else if (row->startsOnPresentedPage) {
      std::weak_ptr<ViewController> weak = self();
      const std::uint64_t attempt = currentAttempt();
      presentViewController(ManualViewController, true, [weak, attempt, start] {
        auto runner = weak.lock();
        if (runner && runner->isCurrentAttempt(attempt)) start(*runner);
      });
    } else {
      start(*this);
    }
  } else if (name == listEndMarker && indx == static_cast<std::int64_t>(ManualTest.size()) - 1) {
    endManualPhase();
  }
  // Only now: the test's own ending starts the token at indx, which must be the next one.
  ++indx;
}

void ViewController::endManualPhase() {
  titlelabelTest->setText("");
  discriptionLabel->setText("");
  titlelabelTest->removeFromSuperview();
  discriptionLabel->removeFromSuperview();
  ManualViewController->removeFromParentViewController();
  ManualViewController->dismissViewControllerAnimated(true);
  auto shared = sharedViewController();
  shared->GradingList = GradingList;
  shared->TestResult = TestResult;
  presentGrading();
}

void ViewController::buttonActionBottomSkiptestWithSender(UIButton& sender) {
  sender.hidden = true;
  SettingButton->hidden = true;
  GPSTitleView->hidden = true;

  const std::string pageTitle = titlelabelTest->text();
  const bool gps = pageTitle == kTitleGPS;
  const bool fingerprint = pageTitle == kTitleFingerprintSensor || pageTitle == kTitleFaceID;
  if (!gps && !fingerprint) return;
  if (!endAttempt()) return;
  bRetap = false;
  if (gps) {
    TestStart = true;
    sendMessage(hostMessage("GPS", "Skip"));
    TestResult.push_back("M_GPS#Skip");
    ManualViewController->dismissViewControllerAnimated(true);
  } else {
    ManualViewController->dismissViewControllerAnimated(true);
    sendMessage(hostMessage("Fingerprint Sensor", "Skip"));
    TestResult.push_back("M_Fingerprint Sensor#Skip");
  }
  startNextTest();
}

}  // namespace dvz
