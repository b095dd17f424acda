#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/foundation/string_encoding.h"
#include "platform/foundation/url.h"

namespace dvz {

enum class NSSearchPathDirectory { DocumentDirectory };
enum class NSSearchPathDomainMask { UserDomainMask };

inline const std::string NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr long NSFileNoSuchFileError = 4;
inline constexpr long NSFileReadUnknownError = 256;
inline constexpr long NSFileReadInapplicableStringEncodingError = 261;
inline constexpr long NSFileWriteNoPermissionError = 513;
inline constexpr long NSFileWriteOutOfSpaceError = 640;

// NSFileManager.defaultManager over the device's disk, which is a real folder on this machine:
// the application's documents folder is made on first use in a private temporary folder of the
// process (or where the simulator puts it) and removed with it when the process ends.
class NSFileManager {
 public:
  static NSFileManager& defaultManager();

  // The documents folder, as one file URL; none when the device has none.
  std::vector<std::shared_ptr<NSURL>> URLsForDirectory_inDomains(NSSearchPathDirectory directory,
                                                                 NSSearchPathDomainMask domains);
  bool removeItemAtURL_error(const NSURL& url, NSErrorPtr* error);
  bool fileExistsAtPath(const std::string& path) const;

  // Removes the documents folder this process made; the disk forgets where it was (tests).
  static void resetForTesting();
};

// The application's temporary folder, with a trailing slash: beside the documents folder on the
// device's disk, made on first use. Empty when it cannot be made.
std::string NSTemporaryDirectory();

// NSString's writeToURL:atomically:encoding:error: for a file URL. Replaces any file of that name.
bool writeToURL_atomically_encoding_error(const std::string& text, const NSURL& url,
                                          bool atomically, StringEncoding encoding,
                                          NSErrorPtr* error);
// NSString's stringWithContentsOfURL:encoding:error: for a file URL; none on a failure.
std::optional<std::string> stringWithContentsOfURL_encoding_error(const NSURL& url,
                                                                  StringEncoding encoding,
                                                                  NSErrorPtr* error);

}  // namespace dvz
