#pragma once

#include <vector>

#include "platform/foundation/error.h"

namespace dvz {

class NFCNDEFReaderSession;
struct NFCNDEFMessage;

// Told of the tags an NFC reader session reads and of the session's end, on the session's queue
// (here: each in a main-queue task of its own, never inside the call that caused it).
// Every operation is optional: an adopter overrides those it handles.
class NFCNDEFReaderSessionDelegate {
 public:
  virtual ~NFCNDEFReaderSessionDelegate() = default;

  // The system's reader sheet is up and the reader looks for tags.
  virtual void readerSessionDidBecomeActive(NFCNDEFReaderSession& session) { (void)session; }
  // A tag was read: the NDEF messages on it.
  virtual void readerSession_didDetectNDEFs(NFCNDEFReaderSession& session,
                                            const std::vector<NFCNDEFMessage>& messages) {
    (void)session, (void)messages;
  }
  // The session is over, for the reason `error` gives; it can never be begun again.
  virtual void readerSession_didInvalidateWithError(NFCNDEFReaderSession& session,
                                                    const NSError& error) {
    (void)session, (void)error;
  }
};

}  // namespace dvz
