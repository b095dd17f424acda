#include "sim/device_profile.h"

#include <regex>

#include "sim/profile_sections.h"
#include "sim/resource_files.h"
#include "sim/sim_error.h"

namespace dvz {
namespace {

// nlohmann's parse errors read "[json.exception.parse_error.101] parse error at line 3, column 5:
// syntax error ..."; the operator gets "file:3:5: syntax error ...".
std::string describeParseError(const std::string& name, const std::string& what) {
  static const std::regex at(R"(parse error at line (\d+), column (\d+): (.*))");
  std::smatch m;
  if (std::regex_search(what, m, at))
    return name + ":" + m[1].str() + ":" + m[2].str() + ": " + m[3].str();
  const auto start = what.find("] ");
  return name + ": " + (start == std::string::npos ? what : what.substr(start + 2));
}

void readTopLevel(ProfileObject& top, DeviceProfile& profile) {
  top.readText("description", profile.description);
  top.readText("model", profile.device.machine);
  if (profile.device.machine.empty()) throw SimError("'model' must not be empty");
  top.readText("systemVersion", profile.device.systemVersion);
  static const std::regex version(R"(\d+(\.\d+){0,2})");
  if (!std::regex_match(profile.device.systemVersion, version)) {
    throw SimError("'systemVersion' must be a version such as \"17.5\", not \"" +
                   profile.device.systemVersion + "\"");
  }
  for (const ProfileSection& section : profileSections()) {
    ProfileObject object = top.object(section.key);
    section.read(object, profile.hardware, profile.device);
    object.finish();
  }
  top.finish();
}

DeviceProfile readProfile(const std::string& text, const std::string& name, DeviceProfile profile) {
  nlohmann::json json;
  try {
    json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw SimError(describeParseError(name, e.what()));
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
