/*
 * Parses the commands that switch location services and set or clear the device's position, each
 * returning a step that changes the simulated LocationHardware when it runs.
 */
#include "sim/location_commands.h"

#include "platform/device/simulated_device.h"
#include "platform/location/location_hardware.h"

namespace dvz {
namespace {

// How far off the simulated receiver places the device, in metres.
constexpr double kFixAccuracy = 5;

}  // namespace

OperatorStepPtr parseLocationCommand(const CommandArgs& args) {
  args.expectCount(1, 1, "on or off");
  const bool on = args.oneOf(0, {"on", "off"}) == 0;
  return makeChangeStep(
      [on] { simulatedHardware<LocationHardware>().locationServicesEnabled = on; });
}

OperatorStepPtr parseFixCommand(const CommandArgs& args) {
  args.expectCount(1, 2, "the latitude and longitude, or none");
  if (args.size() == 1) {
    // A lone number ends up here too: "fix 52.52" is refused because the longitude is lacking.
    if (args.text(0) != "none") args.fail("give the latitude and the longitude, or none");
    return makeChangeStep([] { simulatedHardware<LocationHardware>().location.reset(); });
  }
  // Both bounds are included and checked while parsing, and the step carries the finished fix by
  // value. "fix 52.52 13.405" becomes that coordinate with an accuracy of 5 metres.
  const CLLocation fix{{args.number(0, -90, 90), args.number(1, -180, 180)}, kFixAccuracy};
  return makeChangeStep([fix] { LocationHardware::deliverLocation(fix); });
}

const std::vector<CommandDefinition>& locationCommands() {
  static const std::vector<CommandDefinition> commands = {
      {"location", "location on|off", "switch location services on or off", parseLocationCommand},
      {"fix", "fix LAT LON|none",
       "the device's position from now on (degrees, as 52.52 13.405), or none",
       parseFixCommand},
  };
  return commands;
}

}  // namespace dvz
