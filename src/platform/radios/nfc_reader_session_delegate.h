#pragma once

namespace dvz {

// Told of the tags an NFC reader session reads and of the session's end.
// Every operation is optional: an adopter overrides those it handles.
class NFCNDEFReaderSessionDelegate {
 public:
  virtual ~NFCNDEFReaderSessionDelegate() = default;
};

}  // namespace dvz
