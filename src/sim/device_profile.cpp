#include "sim/device_profile.h"

#include <algorithm>

#include "sim/model_defaults.h"
#include "sim/profile_object.h"
#include "sim/profile_sections.h"
#include "sim/resource_files.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// Deeper than any profile needs; a deeper value is refused while it is read, so that nothing
// later (copying, printing) walks a tree of unbounded depth.
constexpr int kMaxDepth = 32;

// nlohmann's parse errors read "[json.exception.parse_error.101] parse error at line 3, column 5:
// syntax error ..."; the operator gets "file:3:5: syntax error ...".
std::string describeParseError(const std::string& name, const std::string& what) {
  const auto start = what.find("] ");
  std::string message = start == std::string::npos ? what : what.substr(start + 2);
  static const std::string at = "parse error at line ";
  if (message.rfind(at, 0) == 0) {
    const auto comma = message.find(", column ", at.size());
    // Without a comma the colon stays npos too, so a message that gives no position falls through
    // to the plain form at the end.
    const auto colon = comma == std::string::npos ? comma : message.find(": ", comma);
    if (colon != std::string::npos) {
      const std::string line = message.substr(at.size(), comma - at.size());
      const std::string column = message.substr(comma + 9, colon - comma - 9);
      message = line + ":" + column + ": " + message.substr(colon + 2);
      return name + ":" + shortQuote(message, 200);
    }
  }
  return name + ": " + shortQuote(message, 200);
}

// One to three whole numbers joined by dots: "17", "17.5", "17.5.1".
bool isVersion(const std::string& text) {
  int parts = 0;
  std::size_t digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' && digits > 0 && parts < 2) {
      ++parts;
      digits = 0;
    } else {
      return false;
    }
  }
  // The last number needs a digit as well, which refuses "17." and the empty text.
  return digits > 0;
}

void readTopLevel(ProfileObject& top, DeviceProfile& profile) {
  top.readText("description", profile.description);
  top.readText("model", profile.device.machine);
  if (profile.device.machine.empty()) throw SimError("'model' must not be empty");
  if (top.has("model")) giveModelDefaults(profile.device.machine, profile.hardware);
  top.readText("systemVersion", profile.device.systemVersion);
  if (!isVersion(profile.device.systemVersion)) {
    throw SimError("'systemVersion' must be a version such as \"17.5\", not \"" +
                   shortQuote(profile.device.systemVersion) + "\"");
  }
  for (const ProfileSection& section : profileSections()) {
    ProfileObject object = top.object(section.key);
    section.read(object, profile.hardware, profile.device);
    object.finish();
  }
  top.finish();
}

// The JSON reader takes a NUL byte for the end of the text and would ignore all after it.
void refuseNulByte(const std::string& text, const std::string& name) {
  const auto nul = text.find('\0');
  if (nul == std::string::npos) return;
  const auto lineStart = text.rfind('\n', nul);
  const auto line =
      1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
  const auto column = nul - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
  throw SimError(name + ":" + std::to_string(line) + ":" + std::to_string(column) +
                 ": a NUL byte; a profile is JSON text");
}

DeviceProfile readProfile(const std::string& text, const std::string& name, DeviceProfile profile) {
  refuseNulByte(text, name);
  nlohmann::json json;
  const nlohmann::json::parser_callback_t limitDepth =
      [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kMaxDepth) {
          throw SimError("values are nested more than " + std::to_string(kMaxDepth) + " deep");
        }
        return true;
      };
  try {
    json = nlohmann::json::parse(text, limitDepth);
  } catch (const nlohmann::json::parse_error& e) {
    throw SimError(describeParseError(name, e.what()));
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double, and the like.
    throw SimError(describeParseError(name, e.what()));
  } catch (const SimError& e) {
    throw SimError(name + ": " + e.what());
  }
  try {
    ProfileObject top(json, "");
    readTopLevel(top, profile);
  } catch (const SimError& e) {
    throw SimError(name + ": " + e.what());
  }
  return profile;
}

}  // namespace

const DeviceProfile& builtInProfile() {
  // Starts from a default DeviceProfile and does not go through parseProfile, which would call
  // back into this function while its static is still being built.
  static const DeviceProfile profile =
      readProfile(builtInProfileText(), "built-in profile", DeviceProfile{});
  return profile;
}

DeviceProfile parseProfile(const std::string& text, const std::string& name) {
  return readProfile(text, name, builtInProfile());
}

DeviceProfile loadProfile(const std::string& path) {
  return parseProfile(readTextFile(path, "device profile"), path);
}

void applyProfile(const DeviceProfile& profile) {
  currentDeviceInfo() = profile.device;
  SimulatedDevice::current().adopt(profile.hardware);
}

}  // namespace dvz
