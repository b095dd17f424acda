#pragma once

// The devices the whole built-in list is scripted for, and a whole run of the list on one of them.
#include <ostream>
#include <string>

#include "app/default_test_list.h"
#include "sim/device_profile.h"
#include "sim/operator_command.h"
#include "support/whole_run.h"

namespace dvz {

struct ScriptedDevice {
  const char* label;
  const char* profile;  // resources/devices/NAME.json; none: the built-in device
  const char* script;   // resources/scripts/NAME.txt, which takes the built-in list to its end
};

inline constexpr ScriptedDevice kScriptedBuiltIn{"built-in", nullptr, "whole-run"};
inline constexpr ScriptedDevice kScriptedIPad{"iPad", "ipad", "whole-run-ipad"};
inline constexpr ScriptedDevice kScriptedIPhoneSE{"iPhone SE", "iphone-se", "whole-run-iphone-se"};

inline void PrintTo(const ScriptedDevice& device, std::ostream* out) { *out << device.label; }

// The built-in list run to its end on `device`, with a station in a process of its own.
inline WholeRun runBuiltInListOn(const ScriptedDevice& device) {
  const auto source = [](const std::string& path) {
    return std::string(DEVIZE_SOURCE_DIR) + "/" + path;
  };
  const DeviceProfile profile =
      device.profile
          ? loadProfile(source(std::string("resources/devices/") + device.profile + ".json"))
          : builtInProfile();
  return runWholeList(
      profile, defaultTestList(),
      loadScript(source(std::string("resources/scripts/") + device.script + ".txt")));
}

}  // namespace dvz
