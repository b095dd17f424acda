/*
 * Turns one string into a binary keyed archive and back with libplist. Writing builds a node tree
 * and serialises it; reading follows the root UID from "$top" into "$objects" and checks each
 * node's type before using it, so a mismatch ends in nullopt. In both directions a PlistPtr owns
 * the whole tree.
 */
#include "platform/archive/keyed_archive.h"

#include <plist/plist.h>

#include <cstring>
#include <limits>
#include <memory>

namespace dvz {
namespace {

constexpr const char* kArchiverName = "NSKeyedArchiver";
constexpr std::uint64_t kArchiveVersion = 100000;
// UID 0 is the archive's null reference ("$null"), never an object.
constexpr std::uint64_t kNullUid = 0;
// An index into "$objects": entry 0 is "$null" and entry 1 is the text, so the order of the two
// appends below must stay.
constexpr std::uint64_t kRootUid = 1;

struct PlistDeleter {
  void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

// Accepts null, so the result of looking up a missing key can be passed straight in.
bool hasType(plist_t node, plist_type type) {
  return node != nullptr && plist_get_node_type(node) == type;
}

bool isString(plist_t node, const char* expected) {
  if (!hasType(node, PLIST_STRING)) return false;
  const char* value = plist_get_string_ptr(node, nullptr);
  return value != nullptr && std::strcmp(value, expected) == 0;
}

}  // namespace

std::vector<std::uint8_t> archivedDataWithRootObject(const std::string& text) {
  PlistPtr root(plist_new_dict());
  plist_dict_set_item(root.get(), "$version", plist_new_uint(kArchiveVersion));
  plist_dict_set_item(root.get(), "$archiver", plist_new_string(kArchiverName));
  // A raw pointer is enough: once attached, the node is freed along with its parent.
  plist_t top = plist_new_dict();
  plist_dict_set_item(top, "root", plist_new_uid(kRootUid));
  plist_dict_set_item(root.get(), "$top", top);
  plist_t objects = plist_new_array();
  plist_array_append_item(objects, plist_new_string("$null"));
  plist_array_append_item(objects, plist_new_string(text.c_str()));
  plist_dict_set_item(root.get(), "$objects", objects);

  char* bytes = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root.get(), &bytes, &length);
  // Copies the bytes because the buffer belongs to the library. Had nothing been written, null and
  // length 0 would give an empty vector.
  std::vector<std::uint8_t> archive(bytes, bytes + length);
  plist_to_bin_free(bytes);
  return archive;
}

std::optional<std::string> unarchiveRootString(const std::uint8_t* data, std::size_t size) {
  // The parser takes a 32-bit length, so a larger size would be cut short by the cast below.
  if (data == nullptr || size == 0 || size > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  plist_t parsed = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size), &parsed);
  // A failed parse leaves the pointer null, which the type check then rejects.
  PlistPtr root(parsed);
  if (!hasType(root.get(), PLIST_DICT)) return std::nullopt;
  if (!isString(plist_dict_get_item(root.get(), "$archiver"), kArchiverName)) return std::nullopt;

  plist_t top = plist_dict_get_item(root.get(), "$top");
  if (!hasType(top, PLIST_DICT)) return std::nullopt;
  plist_t rootRef = plist_dict_get_item(top, "root");
  if (!hasType(rootRef, PLIST_UID)) return std::nullopt;
  std::uint64_t uid = kNullUid;
  plist_get_uid_val(rootRef, &uid);

  plist_t objects = plist_dict_get_item(root.get(), "$objects");
  if (!hasType(objects, PLIST_ARRAY)) return std::nullopt;
  // In an archive with two objects only UID 1 passes: 0 is the null reference and 2 is past the
  // end.
  if (uid == kNullUid || uid >= plist_array_get_size(objects)) return std::nullopt;
  plist_t object = plist_array_get_item(objects, static_cast<std::uint32_t>(uid));
  if (!hasType(object, PLIST_STRING)) return std::nullopt;

  std::uint64_t length = 0;
  const char* value = plist_get_string_ptr(object, &length);
  if (value == nullptr) return std::nullopt;
  return std::string(value, static_cast<std::size_t>(length));
}

}  // namespace dvz
