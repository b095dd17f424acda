// The NFC test: the operator holds an NDEF tag to the phone and the first message the reader
// session detects passes. Models without a reader, and systems without the reader session, say
// "NA"; a session that ends without a tag offers a retry, which scans again at once.
#include <string>

#include "core/device_model.h"
#include "core/main_skip_button.h"
#include "core/test_list.h"
#include "core/view_controller.h"
#include "diagnostics/sensors_radios/nfc_models.h"
#include "platform/device/device_info.h"
#include "platform/radios/nfc_reader_session.h"
#include "platform/ui/uikit.h"

namespace dvz {
namespace {

const std::string kNFC = "NFC";
// The reader session calls on a queue of its own; its news reaches the page this much later.
constexpr Duration kHop = milliseconds(3);

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

// Matches case-sensitively and by part of the name, so "iPhone 12 Pro Max" counts through "iPhone
// 12" and "iPhone XR" through "iPhone X". The SE must match whole: a plain "iPhone SE" gives
// false.
bool hasNFC(const std::string& name) {
  if (contains(name, "iPhone 7") || contains(name, "iPhone 8")) return true;
  if (name == "iPhone SE 2nd Gen") return true;
  for (const char* family : {"iPhone X", "iPhone 11", "iPhone 12", "iPhone 13", "iPhone 14",
                             "iPhone 15", "iPhone 16"}) {
    if (contains(name, family)) return true;
  }
  return false;
}

void ViewController::startNFCTest() {
  presentViewController(ManualViewController, true);
  UIApplication::sharedApplication().idleTimerDisabled = true;
  // readerSession_didInvalidateWithError() takes a set bTap for a tag already read, so a leftover
  // true would swallow this run's failure.
  bTap = false;

  // Systems before 11 have no reader session: the scan could never end there.
  if (!hasNFC(modelName()) || !systemVersionAtLeast(11)) {
    reportNotAvailable(kNFC, "NFC is not available in this device.", "NFC_icon");
    return;
  }

  auto icon = makeIconButton("NFC_icon");
  std::weak_ptr<ViewController> weak = self();
  icon->addTarget(weak, "buttonActionNFCWithSender:",
                  [weak](const std::shared_ptr<UIButton>& sender) {
                    if (auto runner = weak.lock()) runner->buttonActionNFCWithSender(*sender);
                  });
  // The icon is made even for a retry, since the handler needs a button to hide. This return comes
  // before the title, the instruction and the Skip button are set up.
  if (bRetap) return buttonActionNFCWithSender(*icon);
  titlelabelTest->setText(kNFC);
  discriptionLabel->setAttributedText(*makeTapIconDescription(kNFC, false, ""));
  auto skip = makeMainSkipButton(icon, kNFC);
  ManualViewController->view()->addSubview(skip);
  tempUiButton = skip;
}

void ViewController::buttonActionNFCWithSender(UIButton& sender) {
  // Taking the button out of the page may drop its last owner; this reference keeps `sender` valid
  // to the end of the method.
  const auto keep = sender.shared_from_this();
  sender.hidden = true;
  sender.removeFromSuperview();
  if (tempUiButton) {
    tempUiButton->hidden = true;
    tempUiButton->removeFromSuperview();
  }
  discriptionLabel->setText("Place a NDEF NFC tag near the iPhone's earpeice for scanning.");
  auto session = std::make_shared<NFCNDEFReaderSession>(
      std::weak_ptr<NFCNDEFReaderSessionDelegate>(self()), nullptr, true);
  session->setAlertMessage("Place the NFC Tag");
  // Stored before the session begins, because the delegate methods compare their caller with it.
  // The reference is weak and does not keep the session alive.
  nfcSession = session;
  session->beginSession();
}

void ViewController::readerSessionDidBecomeActive(NFCNDEFReaderSession& session) {
  // News from an earlier session, such as the one before a retry, is dropped. Once the stored
  // session is gone, lock() gives null and nothing matches.
  if (&session != nfcSession.lock().get()) return;
  afterInAttempt(kHop, [](ViewController& runner) {
    runner.discriptionLabel->setText(
        "Scanning NFC tag... \n\nPlace NDEF tag near the earpiece of iPhone.");
  });
}

void ViewController::readerSession_didDetectNDEFs(NFCNDEFReaderSession& session,
                                                  const std::vector<NFCNDEFMessage>&) {
  if (&session != nfcSession.lock().get()) return;
  // The messages themselves are not read: any detection passes. The shared reference keeps the
  // session alive over the hop, so that its alert text can still be changed.
  afterInAttempt(kHop, [reading = session.shared_from_this()](ViewController& runner) {
    // Set after the same kHop that delays the invalidation, so that a detection reported first
    // also marks first; with a longer delay here a good read could end as a failure.
    runner.bTap = true;
    auto status = runner.makeImageView(100, 100);
    status->image = UIImage::imageNamed("NFC_pass");
    reading->setAlertMessage("Tag detected successfully");
    runner.discriptionLabel->setText("NFC Tag detected successfully.");
    runner.sendMessage(hostMessage(kNFC, "Pass"));
    runner.TestResult.push_back("M_" + kNFC + "#Pass");
    runner.afterInAttempt(milliseconds(3000), [status](ViewController& r) {
      if (!r.endAttempt()) return;
      r.bTap = false;
      // startLiveCallTest() branches on bRetap too, so a flag left set would make it dial without
      // its intro.
      r.bRetap = false;
      status->hidden = true;
      status->removeFromSuperview();
      r.ManualViewController->dismissViewControllerAnimated(true);
      r.startNextTest();
    });
  });
}

void ViewController::readerSession_didInvalidateWithError(NFCNDEFReaderSession& session,
                                                          const NSError& error) {
  if (&session != nfcSession.lock().get()) return;
  // The text is copied now, as `error` is only a reference for this call and the step runs later.
  afterInAttempt(kHop, [reason = error.localizedDescription](ViewController& runner) {
    // The platform ends the session after the first read: that end is no failure.
    if (runner.bTap) return;
    auto status = runner.makeImageView(100, 100);
    status->image = UIImage::imageNamed("NFC_fail");
    runner.discriptionLabel->setText("Unable to detect NFC tag. \n\nThe session was invalidated: " +
                                     reason);
    runner.afterInAttempt(milliseconds(2000), [status](ViewController& r) {
      status->hidden = true;
      status->removeFromSuperview();
      r.ManualViewController->dismissViewControllerAnimated(true);
      r.presentViewController(
          r.makeRetryAlert(
              kNFC, [](ViewController& again) { again.retryCurrentTest(); },
              [](ViewController& failed) {
                // "Fail" is recorded only in this handler, so a scan that is retried leaves no
                // result of its own.
                failed.reportManualResultAndContinue(hostMessage(kNFC, "Fail"),
                                                     "M_" + kNFC + "#Fail");
              }),
          true);
    });
  });
}

}  // namespace dvz
