#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/operation_queue.h"
#include "platform/radios/nfc_reader_session_delegate.h"

namespace dvz {

// One record of an NDEF message; here always a text record.
struct NFCNDEFPayload {
  std::string text;
};
struct NFCNDEFMessage {
  std::vector<NFCNDEFPayload> records;
};

// Why a reader session ended: the codes and texts of the platform's reader errors.
inline const std::string NFCErrorDomain = "NFCError";
enum class NFCReaderError : long {
  ReaderSessionInvalidationErrorUserCanceled = 200,
  ReaderSessionInvalidationErrorSessionTimeout = 201,
  ReaderSessionInvalidationErrorSessionTerminatedUnexpectedly = 202,
  ReaderSessionInvalidationErrorSystemIsBusy = 203,
  ReaderSessionInvalidationErrorFirstNDEFTagRead = 204,
};

// NFCNDEFReaderSession: one scan for NDEF tags with the system's reader sheet. begin shows the
// sheet (with alertMessage) and, in a later task, tells the delegate the session is active; a tag
// read is told to the delegate and, with invalidateAfterFirstRead, ends the session. A session
// also ends when the user cancels the sheet, on a reader error, after the system's time-out of
// 60 s, or when the application invalidates it; the delegate hears each end once, and an ended
// session never begins again. Only one session scans at a time: one begun while another scans
// ends at once as busy. The platform keeps a begun session alive until it has ended; the
// delegate is held weakly.
class NFCNDEFReaderSession : public std::enable_shared_from_this<NFCNDEFReaderSession> {
 public:
  // `queue` is where the delegate is called; none: a queue of the platform's own.
  NFCNDEFReaderSession(std::weak_ptr<NFCNDEFReaderSessionDelegate> delegate,
                       NSOperationQueuePtr queue, bool invalidateAfterFirstRead);
  NFCNDEFReaderSession(const NFCNDEFReaderSession&) = delete;
  NFCNDEFReaderSession& operator=(const NFCNDEFReaderSession&) = delete;

  // The text the reader sheet shows; it may change while the sheet is up.
  const std::string& alertMessage() const { return alertMessage_; }
  void setAlertMessage(std::string message);

  void beginSession();
  void invalidateSession();
  // Begun and not ended yet.
  bool isReady() const { return state_ == State::Scanning; }

  static constexpr Duration kTimeout = std::chrono::seconds(60);

 private:
  friend struct NFCHardware;  // the operator's tag, cancel and reader error reach the session
  enum class State { New, Scanning, Ended };

  // Ends the session: the delegate hears `code` in a later task.
  void end(NFCReaderError code);
  void read(const std::string& text);
  void notify(std::function<void(NFCNDEFReaderSessionDelegate&, NFCNDEFReaderSession&)> call);

  std::weak_ptr<NFCNDEFReaderSessionDelegate> delegate_;
  bool invalidateAfterFirstRead_;
  std::string alertMessage_;
  State state_ = State::New;
  TaskId timeout_ = 0;
};

using NFCNDEFReaderSessionPtr = std::shared_ptr<NFCNDEFReaderSession>;

}  // namespace dvz
