// devizevivod: the diagnostics application on the simulated device.
#include <cstdio>

#include "app/application.h"
#include "core/settings.h"
#include "sim/options.h"
#include "sim/simulator.h"

int main(int argc, char** argv) {
  const dvz::ParsedOptions parsed = dvz::parseOptions(argc, argv);
  // A set status ends the program here: its text goes to stdout for 0 and to stderr otherwise.
  if (parsed.exitStatus) {
    std::fputs(parsed.text.c_str(), *parsed.exitStatus == 0 ? stdout : stderr);
    return *parsed.exitStatus;
  }
  // Set before the simulator runs, so the launched application already finds the port.
  dvz::appSettings().hostLinkPort = parsed.options.port;
  return dvz::runSimulator(parsed.options, [] { dvz::launchApplication(); });
}
