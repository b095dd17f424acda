#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/sim_error.h"

namespace dvz {

// One object of a device profile, read key by key. Every error names the key by its path from the
// top ("screen.safeAreaInsets.top") and says what was expected; finish() rejects every key that
// nobody read, so that a misspelt key is never silently ignored. Keys that are absent leave the
// value as it was (the built-in profile's).
class ProfileObject {
 public:
  template <class E>
  using Names = std::vector<std::pair<std::string_view, E>>;

  ProfileObject(const nlohmann::json& value, std::string path);

  bool has(const char* key) const { return value_.contains(key); }

  void readText(const char* key, std::string& out);
  // A text, or null for none.
  void readTextOrNull(const char* key, std::optional<std::string>& out);
  // True, and the key read, when it holds null.
  bool takeNull(const char* key);
  void readBool(const char* key, bool& out);
  void readNumber(const char* key, double& out, double min, double max);
  void readNumber(const char* key, float& out, double min, double max);
  // Counts and times: no fraction, no exponent.
  void readWholeNumber(const char* key, std::uint64_t& out, std::uint64_t min, std::uint64_t max);
  void readWholeNumber(const char* key, std::int64_t& out, std::int64_t min, std::int64_t max);
  template <class E>
  void readName(const char* key, E& out, const Names<E>& names) {
    if (const auto* v = take(key)) out = names.at(indexOfName(key, *v, namesOf(names))).second;
  }
  // The same, where null says "none".
  template <class E>
  void readNameOrNull(const char* key, std::optional<E>& out, const Names<E>& names) {
    const auto* v = take(key);
    if (!v) return;
    if (v->is_null()) {
      out.reset();
      return;
    }
    out = names.at(indexOfName(key, *v, namesOf(names), true)).second;
  }

  // Whether the key holds null ("none"); such a key counts as read.
  bool readNull(const char* key);
  // A nested object; an absent key gives an empty one.
  ProfileObject object(const char* key);
  // The lists below hold at most `most` entries; a longer one is refused with the key's path.
  // A list of texts.
  void readTexts(const char* key, std::vector<std::string>& out, std::size_t most);
  // A list of objects, each named by its place ("audio.inputs[0]"), or null.
  enum class ListKind { Absent, Null, Given };
  ListKind objectList(const char* key, std::vector<ProfileObject>& out, std::size_t most);
  // A list of objects, each given to `read` as an object of its own ("cameras.devices[1].type")
  // and finished after it. False, and `read` never called, when the key is absent.
  bool readObjects(const char* key, std::size_t most,
                   const std::function<void(ProfileObject& element)>& read);
  // Throws for the first key that was not read.
  void finish() const;

  // The key's path, for messages ("permissions.camera.status").
  std::string pathOf(const char* key) const;

 private:
  const nlohmann::json* take(const char* key);
  std::size_t indexOfName(const char* key, const nlohmann::json& value,
                          const std::vector<std::string_view>& names, bool orNull = false) const;
  template <class E>
  static std::vector<std::string_view> namesOf(const Names<E>& names) {
    std::vector<std::string_view> out;
    for (const auto& n : names) out.push_back(n.first);
    return out;
  }
  void refuseLongList(const char* key, const nlohmann::json& list, std::size_t most) const;
  [[noreturn]] void fail(const char* key, const std::string& expected,
                         const nlohmann::json& got) const;

  const nlohmann::json& value_;
  std::string path_;
  std::set<std::string> read_;
};

}  // namespace dvz
