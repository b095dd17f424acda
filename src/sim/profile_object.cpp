#include "sim/profile_object.h"

#include <algorithm>
#include <cstdio>

namespace dvz {
namespace {

// Static, so the reference stays valid for the readers that object() makes from it.
const nlohmann::json& emptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// %g writes 100 as "100" and 0.5 as "0.5", without the trailing zeros of std::to_string.
std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// A value as an error message quotes it: as written, shortened. Profiles are read with a bound
// on their depth, so printing one never recurses far.
std::string describe(const nlohmann::json& value) { return shortQuote(value.dump(), 60); }

}  // namespace

ProfileObject::ProfileObject(const nlohmann::json& value, std::string path)
    : value_(value), path_(std::move(path)) {
  // The readers look up keys in value_, so anything but an object is refused here. An empty path
  // stands for the profile as a whole.
  if (!value_.is_object()) {
    throw SimError((path_.empty() ? std::string("the profile") : "'" + path_ + "'") +
                   " must be a JSON object, not " + describe(value_));
  }
}

// Key "b" in the object at "a" gives "a.b". The key is shortened because finish() passes in
// unknown ones, which may be of any length.
std::string ProfileObject::pathOf(const char* key) const {
  const std::string name = shortQuote(key);
  return path_.empty() ? name : path_ + "." + name;
}

// The key is noted even when absent. The pointer leads into value_ and is null when there is no
// such key.
const nlohmann::json* ProfileObject::take(const char* key) {
  read_.insert(key);
  auto it = value_.find(key);
  return it == value_.end() ? nullptr : &*it;
}

// Throws in every case; the readers count on it and go on to convert the value without another
// check.
void ProfileObject::fail(const char* key, const std::string& expected,
                         const nlohmann::json& got) const {
  throw SimError("'" + pathOf(key) + "' must be " + expected + ", not " + describe(got));
}

void ProfileObject::readText(const char* key, std::string& out) {
  const auto* v = take(key);
  if (!v) return;
  if (!v->is_string()) fail(key, "a text in double quotes", *v);
  out = v->get<std::string>();
}

void ProfileObject::readTextOrNull(const char* key, std::optional<std::string>& out) {
  const auto* v = take(key);
  if (!v) return;
  // Null clears the caller's default, whereas an absent key keeps it.
  if (v->is_null()) {
    out.reset();
    return;
  }
  if (!v->is_string()) fail(key, "a text in double quotes or null", *v);
  out = v->get<std::string>();
}

// Marks the key as read only when it is null; otherwise the key is left for another reader, and
// finish() still reports it if none follows.
bool ProfileObject::takeNull(const char* key) {
  auto it = value_.find(key);
  if (it == value_.end() || !it->is_null()) return false;
  read_.insert(key);
  return true;
}

void ProfileObject::refuseLongList(const char* key, const nlohmann::json& list,
                                   std::size_t most) const {
  if (list.size() <= most) return;
  throw SimError("'" + pathOf(key) + "' holds " + std::to_string(list.size()) +
                 " entries; it may hold at most " + std::to_string(most));
}

bool ProfileObject::readObjects(const char* key, std::size_t most,
                                const std::function<void(ProfileObject& element)>& read) {
  const auto* v = take(key);
  if (!v) return false;
  if (!v->is_array()) fail(key, "a list of objects in [ ]", *v);
  refuseLongList(key, *v, most);
  for (std::size_t i = 0; i < v->size(); ++i) {
    ProfileObject element((*v)[i], pathOf(key) + "[" + std::to_string(i) + "]");
    read(element);
    element.finish();
  }
  return true;
}

void ProfileObject::readBool(const char* key, bool& out) {
  const auto* v = take(key);
  if (!v) return;
  if (!v->is_boolean()) fail(key, "true or false", *v);
  out = v->get<bool>();
}

void ProfileObject::readNumber(const char* key, double& out, double min, double max) {
  const auto* v = take(key);
  if (!v) return;
  const std::string expected = "a number from " + number(min) + " to " + number(max);
  if (!v->is_number()) fail(key, expected, *v);
  const double d = v->get<double>();
  // Both bounds are allowed, and integers are accepted as well as fractions.
  if (d < min || d > max) fail(key, expected, *v);
  out = d;
}

void ProfileObject::readNumber(const char* key, float& out, double min, double max) {
  // Starts from the present value, so an absent key hands the default back unchanged.
  double d = out;
  readNumber(key, d, min, max);
  out = static_cast<float>(d);
}

void ProfileObject::readWholeNumber(const char* key, std::uint64_t& out, std::uint64_t min,
                                    std::uint64_t max) {
  const auto* v = take(key);
  if (!v) return;
  // nlohmann keeps 4.0 and 1e3 as floating-point numbers and every non-negative integer as
  // unsigned, so only the written form of a whole number passes.
  const bool whole = v->is_number_unsigned();
  // A value of another kind is not converted, since get would throw the library's own error for a
  // text instead of the message below.
  const std::uint64_t n = whole ? v->get<std::uint64_t>() : 0;
  if (!whole || n < min || n > max) {
    fail(key, "a whole number from " + std::to_string(min) + " to " + std::to_string(max), *v);
  }
  out = n;
}

void ProfileObject::readWholeNumber(const char* key, std::int64_t& out, std::int64_t min,
                                    std::int64_t max) {
  // Only the profile's non-negative quantities use this: its times in milliseconds.
  std::uint64_t n = static_cast<std::uint64_t>(out);
  // min must not be negative: the cast would turn -1 into a huge lower bound.
  readWholeNumber(key, n, static_cast<std::uint64_t>(min), static_cast<std::uint64_t>(max));
  out = static_cast<std::int64_t>(n);
}

// The result is a position in names, so their order must match what the caller maps it to.
// Comparison is exact, including case. orNull only adds to the message; a null value itself fails
// here, so callers deal with it first.
std::size_t ProfileObject::indexOfName(const char* key, const nlohmann::json& value,
                                       const std::vector<std::string_view>& names,
                                       bool orNull) const {
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i] == text) return i;
    }
  }
  std::string expected = "one of";
  for (std::size_t i = 0; i < names.size(); ++i) {
    expected += (i == 0 ? " \"" : ", \"") + std::string(names[i]) + "\"";
  }
  if (orNull) expected += ", or null";
  fail(key, expected, value);
}

bool ProfileObject::readNull(const char* key) {
  if (!value_.contains(key) || !value_.at(key).is_null()) return false;
  take(key);
  return true;
}

// An absent key gives an empty object, whose readers all keep their defaults, so callers need no
// test. The result notes its own keys and needs its own finish().
ProfileObject ProfileObject::object(const char* key) {
  const auto* v = take(key);
  return ProfileObject(v ? *v : emptyObject(), pathOf(key));
}

void ProfileObject::readTexts(const char* key, std::vector<std::string>& out,
                              std::size_t most) {
  const auto* v = take(key);
  if (!v) return;
  const bool texts = v->is_array() && std::all_of(v->begin(), v->end(), [](const auto& item) {
    return item.is_string();
  });
  if (!texts) fail(key, "a list of texts in double quotes", *v);
  refuseLongList(key, *v, most);
  out = v->get<std::vector<std::string>>();
}

ProfileObject::ListKind ProfileObject::objectList(const char* key,
                                                  std::vector<ProfileObject>& out,
                                                  std::size_t most) {
  const auto* v = take(key);
  if (!v) return ListKind::Absent;
  if (v->is_null()) return ListKind::Null;
  if (!v->is_array()) fail(key, "a list of objects, or null", *v);
  refuseLongList(key, *v, most);
  out.clear();
  for (std::size_t i = 0; i < v->size(); ++i) {
    out.emplace_back((*v)[i], pathOf(key) + "[" + std::to_string(i) + "]");
  }
  return ListKind::Given;
}

// Looks at this object's own keys only; nested objects are checked by their own finish(). The
// first unknown key throws.
void ProfileObject::finish() const {
  for (const auto& [key, value] : value_.items()) {
    if (!read_.count(key)) throw SimError("unknown key '" + pathOf(key.c_str()) + "'");
  }
}

}  // namespace dvz
