// The camera page's layout rule, the page with its live preview, its action button, and the
// report of a refused camera.
#include "core/screen_constants.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "platform/device/device_info.h"
#include "platform/foundation/localized.h"
#include "platform/ui/uikit.h"

namespace dvz {

// Leaves 50 points free below the top inset. With insets of 47 and 34 on a screen 844 high, the
// frame starts at 97 and is 844 - 131 = 713 high, ending at 810, just above the bottom inset.
CGRect ViewController::cameraContentFrame() {
  double top = 0;
  double bottom = 0;
  if (systemVersionAtLeast(11)) {
    const UIEdgeInsets insets = view()->safeAreaInsets();
    top = insets.top;
    bottom = insets.bottom;
  } else {
    top = topLayoutGuide().length;
    bottom = bottomLayoutGuide().length;
  }
  return CGRectMake(0, top + 50, screenWidth(), screenHeight() - (top + bottom + 50));
}

// Returns the button without an action and outside any page; the caller has to supply both.
std::shared_ptr<UIButton> ViewController::makeCameraActionButton(bool start) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  // On a 390 by 800 screen the button starts at x 150 and y 680.
  button->frame = CGRectMake((screenWidth() - 90) / 2, screenHeight() * 85 / 100, 90, 45);
  button->layer().cornerRadius = 6;
  button->layer().masksToBounds = true;
  button->backgroundColor = themeBlue();
  button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
  button->setTitle(NSLocalizedString(start ? "Start" : "Capture", "Button"), UIControlStateNormal);
  button->titleLabel()->font = UIFont::boldSystemFontOfSize(modelIsIPad() ? 17.5 : 16.5);
  return button;
}

// The preview ends up in front of whatever the page already holds, so controls must be added or
// raised after this call; the page is returned for that.
std::shared_ptr<UIView> ViewController::showCameraPreviewPage() {
  previewView->frame = cameraContentFrame();
  presentViewController(ManualViewController, true);
  const auto page = ManualViewController->view();
  page->addSubview(previewView);
  page->bringSubviewToFront(previewView);
  return page;
}

// Fills in the standard texts. For "Camera Autofocus" the record becomes "M_Camera
// Autofocus#Denied".
void ViewController::presentCameraDeniedAlert(const std::string& pageTitle,
                                              const std::string& testName) {
  presentCameraDeniedAlert(pageTitle, "Unable to access camera", "Camera permission is denied.",
                           hostMessage(testName, "Denied"), "M_" + testName + "#Denied");
}

void ViewController::presentCameraDeniedAlert(const std::string& pageTitle,
                                              const std::string& alertTitle,
                                              const std::string& alertMessage,
                                              const std::string& deniedMessage,
                                              const std::string& deniedRecord) {
  titlelabel->setText(pageTitle);
  auto alert = UIAlertController::alertControllerWithTitle(alertTitle, alertMessage,
                                                           UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(
      "OK", UIAlertActionStyle::Default,
      answerInAttempt([deniedMessage, deniedRecord](ViewController& runner) {
        runner.reportCameraDenied(deniedMessage, deniedRecord);
      })));
  presentViewController(alert, true);
}

void ViewController::reportCameraDenied(const std::string& message, const std::string& record) {
  // When endAttempt returns false, nothing is sent or recorded and no next test is started from
  // here.
  if (!endAttempt()) return;
  bTap = false;
  sendMessage(message);
  TestResult.push_back(record);
  titlelabel->setText("QuellMar Devezo Devizevivod");
  startNextTest();
}

}  // namespace dvz
