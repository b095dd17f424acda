#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace dvz {

enum class StringEncoding { ASCII, UTF8, ISOLatin1, UTF16 };

// "ASCII", "UTF-8", "ISO Latin 1", "UTF-16".
const char* encodingName(StringEncoding encoding);

// Decodes `size` bytes in `encoding` to UTF-8 text, or nullopt when they are not valid in it.
// ASCII: every byte at most 0x7F. UTF-8: strict (no overlong forms, surrogates, code points past
// U+10FFFF or cut-off sequences). ISO Latin 1: always succeeds. UTF-16: a leading byte-order mark
// (FE FF or FF FE) picks the byte order and is dropped, otherwise big-endian; an odd length or an
// unpaired surrogate fails.
std::optional<std::string> decodeString(const std::uint8_t* data, std::size_t size,
                                        StringEncoding encoding);

struct DecodedText {
  std::string text;
  StringEncoding encoding;
};

// The first encoding of `order` that decodes the bytes, with its text.
std::optional<DecodedText> decodeFirstMatching(const std::uint8_t* data, std::size_t size,
                                               std::initializer_list<StringEncoding> order);

// Appends one code point to UTF-8 text.
void appendUtf8(std::string& out, char32_t codePoint);

// Whether a byte of UTF-8 text continues a character rather than starting one.
inline bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }
// The characters of UTF-8 text (not its bytes).
std::size_t utf8Length(const std::string& text);

}  // namespace dvz
