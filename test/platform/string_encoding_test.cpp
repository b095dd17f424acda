/*
 * Checks how raw bytes become UTF-8 text under four encodings. decodeString is strict: it gives
 * the text of the whole input or nullopt, with no replacement characters for bad bytes.
 * decodeFirstMatching tries encodings in the order the caller gives and returns the text together
 * with the encoding that worked. Many inputs are valid in several encodings, so that order is part
 * of the result. One table drives the strict decoder and a second one the order of trial.
 */
#include "platform/foundation/string_encoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dvz {
namespace {

using Bytes = std::vector<std::uint8_t>;
using E = StringEncoding;

TEST(StringEncodingTest, NamesAreTheSystemTexts) {
  // The names are C strings, so they are compared by content; EXPECT_EQ would compare the
  // pointers.
  EXPECT_STREQ(encodingName(E::ASCII), "ASCII");
  EXPECT_STREQ(encodingName(E::UTF8), "UTF-8");
  EXPECT_STREQ(encodingName(E::ISOLatin1), "ISO Latin 1");
  EXPECT_STREQ(encodingName(E::UTF16), "UTF-16");
}

struct DecodeCase {
  const char* name;
  E encoding;
  Bytes bytes;
  // The optional keeps failure apart from an empty result: no bytes at all decode to "" in each of
  // the encodings, which is a success.
  std::optional<std::string> expected;  // UTF-8; nullopt = must fail
};

// The refused UTF-8 rows sit just past a limit. E0 9F BF would spell U+07FF, which fits in two
// bytes, and F0 8F BF BF would spell U+FFFF, which fits in three. ED A0 80 would be the surrogate
// U+D800, and F4 90 80 80 would be U+110000, one past the last code point. Expected texts that
// contain a NUL are built with an explicit length, because a plain literal would end at the first
// NUL.
const DecodeCase kDecodeCases[] = {
    // ASCII
    {"ascii list", E::ASCII, {'A', '_', 'R', 'A', 'M', '#'}, "A_RAM#"},
    {"ascii empty", E::ASCII, {}, ""},
    {"ascii NUL and DEL", E::ASCII, {0x00, 0x7F}, std::string("\0\x7F", 2)},
    {"ascii rejects 0x80", E::ASCII, {'A', 0x80}, std::nullopt},
    {"ascii rejects utf-8", E::ASCII, {0xC3, 0xA9}, std::nullopt},
    // UTF-8: the boundaries of each sequence length and what strictness must refuse
    {"utf8 two bytes", E::UTF8, {0xC3, 0xA9}, "\u00E9"},
    {"utf8 lowest two-byte", E::UTF8, {0xC2, 0x80}, "\u0080"},
    {"utf8 three bytes", E::UTF8, {0xE2, 0x82, 0xAC}, "\u20AC"},
    {"utf8 lowest three-byte", E::UTF8, {0xE0, 0xA0, 0x80}, "\u0800"},
    {"utf8 below surrogates", E::UTF8, {0xED, 0x9F, 0xBF}, "\uD7FF"},
    {"utf8 above surrogates", E::UTF8, {0xEE, 0x80, 0x80}, "\uE000"},
    {"utf8 U+FFFF", E::UTF8, {0xEF, 0xBF, 0xBF}, "\xEF\xBF\xBF"},
    {"utf8 four bytes", E::UTF8, {0xF0, 0x9F, 0x98, 0x80}, "\U0001F600"},
    {"utf8 lowest four-byte", E::UTF8, {0xF0, 0x90, 0x80, 0x80}, "\U00010000"},
    {"utf8 U+10FFFF", E::UTF8, {0xF4, 0x8F, 0xBF, 0xBF}, "\U0010FFFF"},
    {"utf8 overlong C0", E::UTF8, {0xC0, 0xAF}, std::nullopt},
    {"utf8 overlong C1", E::UTF8, {0xC1, 0xBF}, std::nullopt},
    {"utf8 overlong three-byte", E::UTF8, {0xE0, 0x9F, 0xBF}, std::nullopt},
    {"utf8 overlong four-byte", E::UTF8, {0xF0, 0x8F, 0xBF, 0xBF}, std::nullopt},
    {"utf8 high surrogate", E::UTF8, {0xED, 0xA0, 0x80}, std::nullopt},
    {"utf8 low surrogate", E::UTF8, {0xED, 0xBF, 0xBF}, std::nullopt},
    {"utf8 past U+10FFFF", E::UTF8, {0xF4, 0x90, 0x80, 0x80}, std::nullopt},
    {"utf8 lead F5", E::UTF8, {0xF5, 0x80, 0x80, 0x80}, std::nullopt},
    {"utf8 byte FF", E::UTF8, {0xFF}, std::nullopt},
    {"utf8 lone continuation", E::UTF8, {'A', 0x80}, std::nullopt},
    {"utf8 truncated two-byte", E::UTF8, {'A', 0xC3}, std::nullopt},
    {"utf8 truncated three-byte", E::UTF8, {0xE2, 0x82}, std::nullopt},
    {"utf8 truncated four-byte", E::UTF8, {0xF0, 0x9F, 0x98}, std::nullopt},
    {"utf8 ascii breaks sequence", E::UTF8, {0xE2, 0x41, 0xAC}, std::nullopt},
    {"utf8 third byte not continuation", E::UTF8, {0xE2, 0x82, 0x41}, std::nullopt},
    {"utf8 fourth byte not continuation", E::UTF8, {0xF0, 0x9F, 0x98, 0xC3}, std::nullopt},
    {"utf8 empty", E::UTF8, {}, ""},
    // ISO Latin 1: every byte is its own code point
    {"latin1 upper half", E::ISOLatin1, {'G', 'r', 0xFC, 0xDF, 'e'}, "Gr\u00FC\u00DFe"},
    {"latin1 extremes", E::ISOLatin1, {0x00, 0x7F, 0x80, 0xFF},
     std::string("\0\x7F\xC2\x80\xC3\xBF", 6)},
    {"latin1 empty", E::ISOLatin1, {}, ""},
    // UTF-16
    {"utf16 big-endian without mark", E::UTF16, {0x00, 'A', 0x00, 0xE9}, "A\u00E9"},
    {"utf16 big-endian mark dropped", E::UTF16, {0xFE, 0xFF, 0x00, 'A'}, "A"},
    {"utf16 little-endian mark dropped", E::UTF16, {0xFF, 0xFE, 'A', 0x00, 0xAC, 0x20},
     "A\u20AC"},
    {"utf16 only a mark", E::UTF16, {0xFF, 0xFE}, ""},
    {"utf16 second mark is text", E::UTF16, {0xFE, 0xFF, 0xFE, 0xFF}, "\uFEFF"},
    {"utf16 LE text without mark read as BE", E::UTF16, {'A', 0x00}, "\u4100"},
    {"utf16 pair BE", E::UTF16, {0xD8, 0x3D, 0xDE, 0x00}, "\U0001F600"},
    {"utf16 pair LE", E::UTF16, {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\U0001F600"},
    {"utf16 highest pair", E::UTF16, {0xDB, 0xFF, 0xDF, 0xFF}, "\U0010FFFF"},
    {"utf16 empty", E::UTF16, {}, ""},
    {"utf16 odd length", E::UTF16, {0x00, 'A', 0x00}, std::nullopt},
    {"utf16 odd after mark", E::UTF16, {0xFE, 0xFF, 0x00}, std::nullopt},
    {"utf16 single byte", E::UTF16, {0xFE}, std::nullopt},
    {"utf16 high surrogate at end", E::UTF16, {0x00, 'A', 0xD8, 0x3D}, std::nullopt},
    {"utf16 high surrogate then text", E::UTF16, {0xD8, 0x3D, 0x00, 'A'}, std::nullopt},
    {"utf16 two high surrogates", E::UTF16, {0xD8, 0x3D, 0xD8, 0x3D}, std::nullopt},
    {"utf16 lone low surrogate", E::UTF16, {0xDC, 0x00, 0x00, 'A'}, std::nullopt},
    {"utf16 low before high", E::UTF16, {0xDE, 0x00, 0xD8, 0x3D}, std::nullopt},
};

// For a UTF-16 pair, take D83D DE00: the high half gives 0x3D << 10 = 0xF400, the low half adds
// 0x200, and with 0x10000 the sum is U+1F600. Without a mark the units are read big-endian, so the
// bytes 'A', 0x00 are U+4100. Only the first mark is dropped.
TEST(StringEncodingTest, DecodesEachEncoding) {
  for (const auto& c : kDecodeCases) {
    SCOPED_TRACE(c.name);
    // Both sides are optionals, so one comparison covers success and text. For the empty rows
    // data() may be null, so the decoder must not read through it when the size is 0.
    EXPECT_EQ(decodeString(c.bytes.data(), c.bytes.size(), c.encoding), c.expected);
  }
}

struct MatchCase {
  const char* name;
  // Unlike in the decode table there is no way to expect failure here, since the order of trial
  // includes ISO Latin 1, which accepts any bytes.
  Bytes bytes;
  std::string text;
  E encoding;
};

// The host link's order of trial.
const MatchCase kHostOrderCases[] = {
    {"ascii list", {'A', '_', 'R', 'A', 'M', '#', 'M', '_', 'G', 'P', 'S', '#'}, "A_RAM#M_GPS#",
     E::ASCII},
    {"empty", {}, "", E::ASCII},
    {"utf-8 text", {0xC3, 0xA9}, "\u00E9", E::UTF8},
    {"latin-1 text", {0xE9}, "\u00E9", E::ISOLatin1},
    // 0x00 is ASCII, so little-endian UTF-16 of ASCII text stays ASCII with NULs in it.
    {"utf-16LE without mark", {'A', 0x00, '_', 0x00}, std::string("A\0_\0", 4), E::ASCII},
    // Latin-1 takes everything, marks included: UTF-16 is never reached.
    {"utf-16 with mark", {0xFF, 0xFE, 'A', 0x00}, std::string("\u00FF\u00FEA\0", 6), E::ISOLatin1},
};

TEST(StringEncodingTest, HostOrderTakesFirstThatDecodes) {
  for (const auto& c : kHostOrderCases) {
    SCOPED_TRACE(c.name);
    auto decoded = decodeFirstMatching(c.bytes.data(), c.bytes.size(),
                                       {E::ASCII, E::UTF8, E::ISOLatin1, E::UTF16});
    // This has to stop the test, as the next lines dereference the result.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->text, c.text);
    EXPECT_EQ(decoded->encoding, c.encoding);
  }
}

TEST(StringEncodingTest, OrderIsFollowedAndFailureReported) {
  // These bytes are valid both ways: as ASCII they are a NUL and an A, as big-endian UTF-16 a
  // single A. The answer therefore shows which encoding was tried first.
  const Bytes nulA = {0x00, 'A'};
  auto utf16First = decodeFirstMatching(nulA.data(), nulA.size(), {E::UTF16, E::ASCII});
  ASSERT_TRUE(utf16First.has_value());
  EXPECT_EQ(utf16First->text, "A");
  EXPECT_EQ(utf16First->encoding, E::UTF16);

  // 0xD8 is above 0x7F, and in UTF-8 it opens a two-byte sequence that 0x00 cannot continue. ISO
  // Latin 1 is left out of the list because it would accept these bytes.
  const Bytes bad = {0xD8, 0x00, 0xFF};  // odd for UTF-16, invalid UTF-8 and ASCII
  EXPECT_FALSE(decodeFirstMatching(bad.data(), bad.size(), {E::ASCII, E::UTF8, E::UTF16}));
  // With no encodings to try the result is empty, even for bytes that would decode.
  EXPECT_FALSE(decodeFirstMatching(nulA.data(), nulA.size(), {}));
}

}  // namespace
}  // namespace dvz
