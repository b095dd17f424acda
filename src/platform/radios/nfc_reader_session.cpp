/*
 * Runs one NFC scan from New through Scanning to Ended, with the reader sheet up while it scans.
 * beginSession() claims the single scanning slot in NFCHardware, and that slot's shared pointer
 * keeps the session alive. The application, the timeout, the operator's acts and a first read all
 * finish a session through end(), which frees the slot. Delegate calls go through notify() as
 * posted tasks, so state_ has already changed when the delegate hears of it.
 */
#include "platform/radios/nfc_reader_session.h"

#include "platform/device/simulated_device.h"
#include "platform/radios/nfc_hardware.h"
#include "platform/ui/screen_changes.h"

namespace dvz {
namespace {

NFCHardware& hardware() { return simulatedHardware<NFCHardware>(); }

NSError readerError(NFCReaderError code) {
  const char* text = "";
  switch (code) {
    case NFCReaderError::ReaderSessionInvalidationErrorUserCanceled:
      text = "Session invalidated by user";
      break;
    case NFCReaderError::ReaderSessionInvalidationErrorSessionTimeout:
      text = "Session timeout";
      break;
    case NFCReaderError::ReaderSessionInvalidationErrorSessionTerminatedUnexpectedly:
      text = "Session invalidated unexpectedly";
      break;
    case NFCReaderError::ReaderSessionInvalidationErrorSystemIsBusy:
      text = "System resource unavailable";
      break;
    case NFCReaderError::ReaderSessionInvalidationErrorFirstNDEFTagRead:
      text = "First NDEF tag read";
      break;
  }
  // The text stays empty for a code the switch does not name.
  return NSError{NFCErrorDomain, static_cast<long>(code), text};
}

}  // namespace

NFCNDEFReaderSession::NFCNDEFReaderSession(std::weak_ptr<NFCNDEFReaderSessionDelegate> delegate,
                                           NSOperationQueuePtr, bool invalidateAfterFirstRead)
    : delegate_(std::move(delegate)), invalidateAfterFirstRead_(invalidateAfterFirstRead) {}

void NFCNDEFReaderSession::setAlertMessage(std::string message) {
  if (message == alertMessage_) return;
  alertMessage_ = std::move(message);
  // Before the session begins and after it ends no sheet shows the text, so the screen has not
  // changed.
  if (isReady()) noteScreenChange();
}

void NFCNDEFReaderSession::notify(
    std::function<void(NFCNDEFReaderSessionDelegate&, NFCNDEFReaderSession&)> call) {
  // The platform's queue: never inside the call that caused it. The session lives until the
  // delegate has heard.
  dispatchAsync([session = shared_from_this(), call = std::move(call)] {
    if (auto delegate = session->delegate_.lock()) call(*delegate, *session);
  });
}

void NFCNDEFReaderSession::beginSession() {
  if (state_ != State::New) return;
  NFCHardware& nfc = hardware();
  ++nfc.sessionsBegun;
  // Set before the busy check, so a refused session also goes on to Ended and cannot be begun
  // again.
  state_ = State::Scanning;
  if (nfc.scanning && nfc.scanning->isReady()) {
    // The refused session never took the slot and has no timer, so end() only posts the busy error
    // and leaves the other session's sheet up.
    return end(NFCReaderError::ReaderSessionInvalidationErrorSystemIsBusy);
  }
  nfc.scanning = shared_from_this();
  noteScreenChange();  // the sheet comes up
  notify([](NFCNDEFReaderSessionDelegate& delegate, NFCNDEFReaderSession& session) {
    delegate.readerSessionDidBecomeActive(session);
  });
  // Held weakly so that the pending timer does not keep the session alive for the full 60 s.
  std::weak_ptr<NFCNDEFReaderSession> weak = shared_from_this();
  timeout_ = dispatchAfter(kTimeout, [weak] {
    auto session = weak.lock();
    if (session && session->isReady()) {
      session->end(NFCReaderError::ReaderSessionInvalidationErrorSessionTimeout);
    }
  });
}

void NFCNDEFReaderSession::invalidateSession() {
  if (!isReady()) return;
  ++hardware().sessionsInvalidatedByApplication;
  // The delegate gets the same code, 200, as when the user cancels the sheet; only the counter
  // tells the two apart.
  end(NFCReaderError::ReaderSessionInvalidationErrorUserCanceled);
}

void NFCNDEFReaderSession::end(NFCReaderError code) {
  state_ = State::Ended;
  if (timeout_ != 0) MainQueue::main().cancel(timeout_);
  timeout_ = 0;
  // Posted before the slot is released: the task holds a reference, so the session survives the
  // reset below even if the slot was its last owner.
  notify([code](NFCNDEFReaderSessionDelegate& delegate, NFCNDEFReaderSession& session) {
    delegate.readerSession_didInvalidateWithError(session, readerError(code));
  });
  // The sheet goes.
  NFCHardware& nfc = hardware();
  if (nfc.scanning.get() == this) {
    nfc.scanning.reset();
    noteScreenChange();
  }
}

void NFCNDEFReaderSession::read(const std::string& text) {
  std::vector<NFCNDEFMessage> messages{NFCNDEFMessage{{NFCNDEFPayload{text}}}};
  // Posted before end() posts the invalidation, so the tag's messages are queued ahead of error
  // 204. Without invalidateAfterFirstRead_ the session goes on reading tags, and its timer is not
  // restarted.
  notify([messages](NFCNDEFReaderSessionDelegate& delegate, NFCNDEFReaderSession& session) {
    delegate.readerSession_didDetectNDEFs(session, messages);
  });
  if (invalidateAfterFirstRead_) end(NFCReaderError::ReaderSessionInvalidationErrorFirstNDEFTagRead);
}

std::optional<std::string> NFCHardware::sheetText() {
  const auto& scanning = hardware().scanning;
  if (!scanning || !scanning->isReady()) return std::nullopt;
  return scanning->alertMessage();
}

bool NFCHardware::holdTag(const std::string& text) {
  // A copy of the pointer, not a reference: the read may end the session and empty the slot while
  // the session is still in use.
  auto session = hardware().scanning;
  if (!session || !session->isReady()) return false;
  session->read(text);
  return true;
}

bool NFCHardware::cancelSheet() {
  auto session = hardware().scanning;
  if (!session || !session->isReady()) return false;
  session->end(NFCReaderError::ReaderSessionInvalidationErrorUserCanceled);
  return true;
}

bool NFCHardware::failReader() {
  auto session = hardware().scanning;
  if (!session || !session->isReady()) return false;
  session->end(NFCReaderError::ReaderSessionInvalidationErrorSessionTerminatedUnexpectedly);
  return true;
}

}  // namespace dvz
