/*
 * Turns bytes in one of four encodings into UTF-8 text, refusing malformed input instead of
 * substituting characters. decodeString picks the decoder, and decodeFirstMatching tries several
 * in the caller's order. ASCII and UTF-8 input is validated and copied unchanged, while Latin 1
 * and UTF-16 are rebuilt one code point at a time through appendUtf8.
 */
#include "platform/foundation/string_encoding.h"

#include <algorithm>

#include <utility>

namespace dvz {
namespace {

std::string asText(const std::uint8_t* data, std::size_t size) {
  // Empty input may come with a null pointer, which must not reach the std::string constructor.
  return size == 0 ? std::string() : std::string(reinterpret_cast<const char*>(data), size);
}

std::optional<std::string> decodeAscii(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] > 0x7F) return std::nullopt;
  }
  return asText(data, size);
}

bool isContinuation(std::uint8_t byte) { return isUtf8Continuation(static_cast<char>(byte)); }

// Well-formed sequences as the Unicode standard tables them: the lead byte fixes the length and
// the range of the second byte, which is where overlongs, surrogates and values past U+10FFFF
// are ruled out.
std::optional<std::string> decodeUtf8(const std::uint8_t* data, std::size_t size) {
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = data[i];
    std::size_t length = 0;
    std::uint8_t secondMin = 0x80;
    std::uint8_t secondMax = 0xBF;
    if (lead <= 0x7F) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // The narrowed ranges work on the second byte alone: ED A0 80 would spell the surrogate
      // U+D800, and fails because A0 is above the 9F allowed after ED.
      if (lead == 0xE0) secondMin = 0xA0;
      if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) secondMin = 0x90;
      if (lead == 0xF4) secondMax = 0x8F;
    } else {
      // Reached by stray continuation bytes, by C0 and C1, which could only start overlong forms,
      // and by F5 and above, which lie past U+10FFFF.
      return std::nullopt;
    }
    // Must come before the reads of data[i + 1] and beyond. Since i < size here, the subtraction
    // cannot wrap.
    if (length > size - i) return std::nullopt;
    if (length > 1 && (data[i + 1] < secondMin || data[i + 1] > secondMax)) return std::nullopt;
    for (std::size_t k = 2; k < length; ++k) {
      if (!isContinuation(data[i + k])) return std::nullopt;
    }
    i += length;
  }
  return asText(data, size);
}

std::string decodeLatin1(const std::uint8_t* data, std::size_t size) {
  std::string out;
  out.reserve(size);
  // A Latin 1 byte is its own code point, so E9 becomes U+00E9, stored as C3 A9. Bytes from 80 up
  // therefore take two bytes in the result.
  for (std::size_t i = 0; i < size; ++i) appendUtf8(out, data[i]);
  return out;
}

std::optional<std::string> decodeUtf16(const std::uint8_t* data, std::size_t size) {
  // With an even size, unitAt can read the second byte of every unit without a further bounds
  // check.
  if (size % 2 != 0) return std::nullopt;
  bool bigEndian = true;
  std::size_t i = 0;
  if (size >= 2 && data[0] == 0xFE && data[1] == 0xFF) {
    i = 2;
  } else if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    bigEndian = false;
    i = 2;
  }
  auto unitAt = [&](std::size_t at) -> char32_t {
    return bigEndian ? (char32_t{data[at]} << 8) | data[at + 1]
                     : (char32_t{data[at + 1]} << 8) | data[at];
  };
  std::string out;
  out.reserve(size);
  for (; i < size; i += 2) {
    const char32_t unit = unitAt(i);
    // A low surrogate is consumed together with its high one below, so meeting one here means it
    // has no partner.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return std::nullopt;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 2 >= size) return std::nullopt;
      const char32_t low = unitAt(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      // The extra step of 2 then skips the low unit.
      appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
      i += 2;
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

std::size_t utf8Length(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !isUtf8Continuation(c); }));
}

// The caller must pass a valid code point, as surrogates and values past U+10FFFF are not checked
// here. The lead byte takes the top bits and each following byte six more: U+20AC becomes E2 82
// AC.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

const char* encodingName(StringEncoding encoding) {
  switch (encoding) {
    case StringEncoding::ASCII:
      return "ASCII";
    case StringEncoding::UTF8:
      return "UTF-8";
    case StringEncoding::ISOLatin1:
      return "ISO Latin 1";
    case StringEncoding::UTF16:
      return "UTF-16";
  }
  return "";
}

std::optional<std::string> decodeString(const std::uint8_t* data, std::size_t size,
                                        StringEncoding encoding) {
  if (data == nullptr && size != 0) return std::nullopt;
  switch (encoding) {
    case StringEncoding::ASCII:
      return decodeAscii(data, size);
    case StringEncoding::UTF8:
      return decodeUtf8(data, size);
    case StringEncoding::ISOLatin1:
      return decodeLatin1(data, size);
    case StringEncoding::UTF16:
      return decodeUtf16(data, size);
  }
  return std::nullopt;
}

std::optional<DecodedText> decodeFirstMatching(const std::uint8_t* data, std::size_t size,
                                               std::initializer_list<StringEncoding> order) {
  // Order decides the answer: plain ASCII bytes also pass as UTF-8, and ISO Latin 1 accepts any
  // bytes, so encodings listed after it are not reached. Empty input matches the first entry.
  for (StringEncoding encoding : order) {
    if (auto text = decodeString(data, size, encoding))
      return DecodedText{std::move(*text), encoding};
  }
  return std::nullopt;
}

}  // namespace dvz
