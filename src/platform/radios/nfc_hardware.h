#pragma once

#include <memory>
#include <optional>
#include <string>

namespace dvz {

class NFCNDEFReaderSession;

// The NFC reader of the simulated device and the system's reader sheet. Whether a model has a
// reader is the application's to know from the model. The operator holds tags to it, cancels the
// sheet or makes the reader fail; the application reaches it only through NFCNDEFReaderSession.
struct NFCHardware {
  // The session that scans now, kept alive by the platform until it ends.
  std::shared_ptr<NFCNDEFReaderSession> scanning;
  // Sessions begun, and those the application ended itself (tests).
  int sessionsBegun = 0;
  int sessionsInvalidatedByApplication = 0;

  void keepRecorded(NFCHardware& live) {
    scanning = live.scanning;
    sessionsBegun = live.sessionsBegun;
    sessionsInvalidatedByApplication = live.sessionsInvalidatedByApplication;
  }

  // The reader sheet's text while a session scans.
  static std::optional<std::string> sheetText();
  // The operator's acts on the scanning session; false when no session scans.
  static bool holdTag(const std::string& text);  // a tag with one text record
  static bool cancelSheet();                     // the sheet's Cancel
  static bool failReader();                      // the reader gives up
};

}  // namespace dvz
