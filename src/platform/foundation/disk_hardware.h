#pragma once

#include <string>

namespace dvz {

// The disk of the simulated device: set from the device profile and by the operator, never by
// the application, which reaches it only through NSFileManager and the file calls beside it.
struct DiskHardware {
  bool hasDocumentsFolder = true;
  // Where the documents folder lives; made on first use when empty.
  std::string documentsPath;
  bool diskFull = false;        // every write fails for want of space
  bool readFails = false;       // every read fails
  bool writesAltered = false;   // the disk stores something else than it was given
  bool removeFails = false;     // every removal fails

  // The folder the platform made stays the device's folder.
  void keepRecorded(DiskHardware& live) { documentsPath = std::move(live.documentsPath); }
};

}  // namespace dvz
