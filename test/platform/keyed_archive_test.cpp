/*
 * Checks the writer and the reader of keyed archives that hold a single string, with libplist as
 * an independent second opinion. Archives made by the writer are parsed and their object graph is
 * inspected node by node, or they are read back and compared. In the other direction, small
 * builders put together plist trees with one flaw, toBinary serialises them, and the reader has to
 * return no value. Truncated, random and damaged bytes complete the picture. Trees are passed
 * along by ownership: a node put into a parent belongs to it, and freeing the root frees them all.
 */
#include "platform/archive/keyed_archive.h"

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace dvz {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Frees a whole tree through its root. Nodes looked up inside the tree are borrowed and must not
// be freed on their own.
struct PlistDeleter {
  void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

PlistPtr parse(const Bytes& bytes) {
  // Stays null when the bytes cannot be parsed, so the caller gets an empty pointer to check.
  plist_t root = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::uint32_t>(bytes.size()), &root);
  return PlistPtr(root);
}

// Takes over the tree and frees it, so a caller must not touch the root afterwards. The serialised
// buffer belongs to libplist and is released with its own function once it has been copied.
Bytes toBinary(plist_t root) {
  char* data = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root, &data, &length);
  Bytes bytes(data, data + length);
  plist_to_bin_free(data);
  plist_free(root);
  return bytes;
}

bool contains(const Bytes& haystack, const Bytes& needle) {
  return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
         haystack.end();
}

std::string stringValue(plist_t node) {
  // The marker text makes a comparison fail with a readable message. A missing key also ends here,
  // as a null node has no string type.
  if (plist_get_node_type(node) != PLIST_STRING) return "<not a string>";
  std::uint64_t length = 0;
  const char* value = plist_get_string_ptr(node, &length);
  return std::string(value, length);
}

// Covers pure ASCII, the empty string, characters with one UTF-16 unit each, and U+1F600, which
// needs a surrogate pair.
const char* const kTexts[] = {
    "*%Hello#GetAllTests#OK#%*",
    "",
    "Gr\u00FC\u00DFe",
    "\u65E5\u672C\u8A9E",
    "emoji \U0001F600 outside the basic plane",
};

TEST(KeyedArchiveTest, HasTheKeyedArchiverObjectGraph) {
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const Bytes archive = NSKeyedArchiver::archivedDataWithRootObject(text);
    // Fatal on failure, since the next line reads eight bytes.
    ASSERT_GE(archive.size(), 8u);
    EXPECT_EQ(std::string(archive.begin(), archive.begin() + 8), "bplist00");

    PlistPtr root = parse(archive);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(plist_get_node_type(root.get()), PLIST_DICT);
    // Exactly the four keys looked up below, with nothing besides.
    EXPECT_EQ(plist_dict_get_size(root.get()), 4u);

    plist_t version = plist_dict_get_item(root.get(), "$version");
    ASSERT_NE(version, nullptr);
    ASSERT_EQ(plist_get_node_type(version), PLIST_UINT);
    std::uint64_t versionValue = 0;
    plist_get_uint_val(version, &versionValue);
    EXPECT_EQ(versionValue, 100000u);

    EXPECT_EQ(stringValue(plist_dict_get_item(root.get(), "$archiver")), "NSKeyedArchiver");

    plist_t top = plist_dict_get_item(root.get(), "$top");
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(plist_get_node_type(top), PLIST_DICT);
    EXPECT_EQ(plist_dict_get_size(top), 1u);
    plist_t rootRef = plist_dict_get_item(top, "root");
    ASSERT_NE(rootRef, nullptr);
    // The reference must be of the UID type; a plain integer 1 would not count as one. Its value
    // is an index into $objects, where entry 0 is the "$null" placeholder and entry 1 the text.
    ASSERT_EQ(plist_get_node_type(rootRef), PLIST_UID);
    std::uint64_t uid = 0;
    plist_get_uid_val(rootRef, &uid);
    EXPECT_EQ(uid, 1u);

    plist_t objects = plist_dict_get_item(root.get(), "$objects");
    ASSERT_NE(objects, nullptr);
    ASSERT_EQ(plist_get_node_type(objects), PLIST_ARRAY);
    // Fatal on failure, because both entries are fetched by index next.
    ASSERT_EQ(plist_array_get_size(objects), 2u);
    EXPECT_EQ(stringValue(plist_array_get_item(objects, 0)), "$null");
    EXPECT_EQ(stringValue(plist_array_get_item(objects, 1)), text);
  }
}

TEST(KeyedArchiveTest, RoundTripsText) {
  std::vector<std::string> texts(std::begin(kTexts), std::end(kTexts));
  texts.push_back(std::string(70000, 'x'));  // lengths and offsets past 16 bits
  for (const auto& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    const Bytes archive = archivedDataWithRootObject(text);
    EXPECT_EQ(unarchiveRootString(archive.data(), archive.size()), text);
  }
}

// The station's unarchiver expects the binary plist's own string kinds: ASCII as such,
// anything else as UTF-16 big-endian, never raw UTF-8.
TEST(KeyedArchiveTest, StoresAsciiAsAsciiAndOtherTextAsUtf16) {
  const Bytes hello = archivedDataWithRootObject("*%Hello#GetAllTests#OK#%*");
  // The text has 25 characters, more than the 14 that fit into the low half of the marker byte.
  // That half is therefore F, and the length comes separately.
  Bytes asciiObject = {0x5F, 0x10, 25};  // ASCII string, length follows as a one-byte integer
  const std::string helloText = "*%Hello#GetAllTests#OK#%*";
  asciiObject.insert(asciiObject.end(), helloText.begin(), helloText.end());
  EXPECT_TRUE(contains(hello, asciiObject));

  const Bytes gruesse = archivedDataWithRootObject("Gr\u00FC\u00DFe");
  // Five UTF-16 units fit into the marker itself, which gives 0x65. Each unit then has its high
  // byte first, so the umlaut is 0, 0xFC.
  EXPECT_TRUE(contains(gruesse, {0x65, 0, 'G', 0, 'r', 0, 0xFC, 0, 0xDF, 0, 'e'}));
  // These two bytes are the same umlaut in UTF-8.
  EXPECT_FALSE(contains(gruesse, {0xC3, 0xBC}));
}

// Builds the top level of an archive. A null argument leaves its key out; other nodes pass into
// the new dictionary's ownership, so a node can be used for one tree only.
plist_t archiveShape(plist_t archiver, plist_t top, plist_t objects) {
  plist_t root = plist_new_dict();
  plist_dict_set_item(root, "$version", plist_new_uint(100000));
  if (archiver) plist_dict_set_item(root, "$archiver", archiver);
  if (top) plist_dict_set_item(root, "$top", top);
  if (objects) plist_dict_set_item(root, "$objects", objects);
  return root;
}

plist_t topWith(plist_t rootRef) {
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", rootRef);
  return top;
}

// Entry 0 is the placeholder, so the given node lands at index 1, where goodTop points. With null,
// the array ends after the placeholder.
plist_t objectsWith(plist_t second) {
  plist_t objects = plist_new_array();
  plist_array_append_item(objects, plist_new_string("$null"));
  if (second) plist_array_append_item(objects, second);
  return objects;
}

// These three make new nodes on each call, because the tree that receives them also frees them.
plist_t goodArchiver() { return plist_new_string("NSKeyedArchiver"); }
plist_t goodTop() { return topWith(plist_new_uid(1)); }
plist_t goodObjects() { return objectsWith(plist_new_string("text")); }

// Holds a function rather than a finished tree: the tree is built when its case runs, and toBinary
// frees it.
struct BadShape {
  const char* name;
  std::function<plist_t()> make;
};

// After the first two entries, which replace the root altogether, each one breaks a single part of
// the good archive, so a refusal can be traced to that part. With two objects in the array, UID 2
// is the first index past the end.
const BadShape kBadShapes[] = {
    {"root is a string", [] { return plist_new_string("text"); }},
    {"root is an array", [] { return goodObjects(); }},
    {"no $archiver", [] { return archiveShape(nullptr, goodTop(), goodObjects()); }},
    {"other archiver",
     [] { return archiveShape(plist_new_string("NSArchiver"), goodTop(), goodObjects()); }},
    {"$archiver not a string",
     [] { return archiveShape(plist_new_uint(1), goodTop(), goodObjects()); }},
    {"no $top", [] { return archiveShape(goodArchiver(), nullptr, goodObjects()); }},
    {"$top not a dictionary",
     [] { return archiveShape(goodArchiver(), plist_new_uid(1), goodObjects()); }},
    {"no root in $top",
     [] { return archiveShape(goodArchiver(), plist_new_dict(), goodObjects()); }},
    {"root an integer, not a UID",
     [] { return archiveShape(goodArchiver(), topWith(plist_new_uint(1)), goodObjects()); }},
    {"root UID 0 is the null reference",
     [] { return archiveShape(goodArchiver(), topWith(plist_new_uid(0)), goodObjects()); }},
    {"root UID past $objects",
     [] { return archiveShape(goodArchiver(), topWith(plist_new_uid(2)), goodObjects()); }},
    {"root UID far past $objects",
     [] {
       // A very large index, for which a bounds check in a narrow or signed type could go wrong.
       return archiveShape(goodArchiver(), topWith(plist_new_uid(0xFFFFFFFFull)), goodObjects());
     }},
    {"no $objects", [] { return archiveShape(goodArchiver(), goodTop(), nullptr); }},
    {"$objects not an array",
     [] { return archiveShape(goodArchiver(), goodTop(), plist_new_string("text")); }},
    {"root object an integer",
     [] { return archiveShape(goodArchiver(), goodTop(), objectsWith(plist_new_uint(7))); }},
    {"root object a dictionary",
     [] { return archiveShape(goodArchiver(), goodTop(), objectsWith(plist_new_dict())); }},
    {"root object data",
     [] {
       // The data holds the same four bytes as the good string, so the node's type has to decide
       // and not its content.
       return archiveShape(goodArchiver(), goodTop(), objectsWith(plist_new_data("text", 4)));
     }},
};

TEST(KeyedArchiveTest, RejectsOtherShapes) {
  // The builders above do make a readable archive when nothing is wrong with them.
  const Bytes good = toBinary(archiveShape(goodArchiver(), goodTop(), goodObjects()));
  // If this failed, the refusals below would prove nothing, so the test stops here.
  ASSERT_EQ(unarchiveRootString(good.data(), good.size()), "text");

  for (const auto& shape : kBadShapes) {
    SCOPED_TRACE(shape.name);
    const Bytes bytes = toBinary(shape.make());
    EXPECT_EQ(unarchiveRootString(bytes.data(), bytes.size()), std::nullopt);
  }
}

TEST(KeyedArchiveTest, RejectsBytesThatAreNoBinaryArchive) {
  const Bytes archive = archivedDataWithRootObject("*%Hello#GetAllTests#OK#%*");
  EXPECT_EQ(unarchiveRootString(nullptr, 0), std::nullopt);
  EXPECT_EQ(unarchiveRootString(archive.data(), 0), std::nullopt);

  // A correct header with nothing behind it: matching the first eight bytes is not enough.
  const std::string magic = "bplist00";
  EXPECT_EQ(unarchiveRootString(reinterpret_cast<const std::uint8_t*>(magic.data()), magic.size()),
            std::nullopt);

  // The same archive as XML: a frame carries the binary form only.
  PlistPtr parsed = parse(archive);
  char* xml = nullptr;
  std::uint32_t xmlLength = 0;
  plist_to_xml(parsed.get(), &xml, &xmlLength);
  EXPECT_EQ(unarchiveRootString(reinterpret_cast<const std::uint8_t*>(xml), xmlLength),
            std::nullopt);
  plist_to_xml_free(xml);

  // A binary plist ends with a trailer that tells where everything else lies, so even one missing
  // byte at the end has to lead to a refusal.
  for (std::size_t length = 1; length < archive.size(); ++length) {
    SCOPED_TRACE("prefix of " + std::to_string(length));
    EXPECT_EQ(unarchiveRootString(archive.data(), length), std::nullopt);
  }

  // The fixed seed gives the same bytes on each run, so the round number in a failure message is
  // enough to repeat it.
  std::mt19937 random(20240601);
  for (int round = 0; round < 500; ++round) {
    SCOPED_TRACE("random round " + std::to_string(round));
    // Lengths run from 0 to 199, before any header is added.
    Bytes bytes(random() % 200);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    // Even rounds get a valid header, so that the random bytes reach the parsing behind the header
    // check.
    if (round % 2 == 0) bytes.insert(bytes.begin(), magic.begin(), magic.end());
    EXPECT_EQ(unarchiveRootString(bytes.data(), bytes.size()), std::nullopt);
  }
}

// Damage anywhere in a real archive (header, objects, offset table, trailer) must be survived;
// whether a damaged archive still yields some string is the parser's business.
TEST(KeyedArchiveTest, SurvivesEverySingleByteDamage) {
  const Bytes archive = archivedDataWithRootObject("Gr\u00FC\u00DFe");
  for (std::size_t at = 0; at < archive.size(); ++at) {
    // The first three masks flip one bit, the last flips all eight. For instance, 0x01 turns the
    // string marker 0x65 into 0x64, which announces four units instead of five.
    for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
      // Starts from the intact archive each time, so exactly one byte differs.
      Bytes damaged = archive;
      damaged[at] ^= flip;
      (void)unarchiveRootString(damaged.data(), damaged.size());
    }
  }
  // Getting here is the whole test: a crash along the way would fail it, while the returned values
  // are ignored.
  SUCCEED();
}

}  // namespace
}  // namespace dvz
