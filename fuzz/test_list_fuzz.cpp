// A station's list frame from any bytes: decoded in the order the host link tries the encodings,
// then cut into the run's lists. Checks that each list entry came from a token of the text and
// that decoding agrees with itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/test_list.h"
#include "platform/foundation/string_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using dvz::StringEncoding;
  const auto decoded = dvz::decodeFirstMatching(
      data, size,
      {StringEncoding::ASCII, StringEncoding::UTF8, StringEncoding::ISOLatin1, StringEncoding::UTF16});
  // ISO Latin 1 decodes every byte string.
  if (!decoded) std::abort();
  const auto again = dvz::decodeString(data, size, decoded->encoding);
  if (!again || *again != decoded->text) std::abort();

  std::vector<std::string> automatic, manual, grading;
  std::string liveCallNum;
  dvz::appendTestListTokens(decoded->text, automatic, manual, grading, liveCallNum);
  if (automatic.size() + manual.size() + grading.size() >
      dvz::componentsSeparatedBy(decoded->text, '#').size()) {
    std::abort();
  }
  for (const auto& name : automatic) {
    if (decoded->text.find("A_" + name) == std::string::npos) std::abort();
  }
  (void)dvz::listRequestsGPS(decoded->text);
  return 0;
}
