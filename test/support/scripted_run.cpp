/*
 * Plays a whole session between two processes, a station and the executable, and gathers what each
 * left behind for expectRunEnded() to check. Failures to start are reported as test failures, and
 * the run is returned with its fields still empty.
 */
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include "core/pt_manager.h"
#include "support/device_process.h"

namespace dvz {

ScriptedRun runScripted(const std::string& list, const std::string& script,
                        const std::string& device) {
  const std::string resources = std::string(DEVIZE_SOURCE_DIR) + "/resources/";
  const int port = DeviceProcess::freePort();
  ScriptedRun run;
  StationProcess station;
  if (!station.start(port, list)) {
    ADD_FAILURE() << "the station did not start";
    return run;
  }
  std::vector<std::string> arguments{"--virtual-time", "--port", std::to_string(port)};
  if (!device.empty()) {
    // "abc" becomes resources/devices/abc.json under the source directory, while "./abc.json" is
    // passed on as it stands.
    const bool path = device.find('/') != std::string::npos;
    arguments.insert(arguments.end(),
                     {"--device", path ? device : resources + "devices/" + device + ".json"});
  }
  arguments.insert(arguments.end(), {"--script", resources + "scripts/" + script + ".txt"});
  DeviceProcess process;
  if (!process.start(arguments)) {
    ADD_FAILURE() << "the executable did not start";
    return run;
  }
  // The station is waited for first, for up to 30 s; the executable then gets 5 s more to exit.
  // Its output is read last, so that a finished run is captured in full.
  run.station = station.finish(milliseconds(30'000));
  run.exitStatus = process.wait(std::chrono::milliseconds(5000));
  run.console = process.stderrText();
  run.output = process.stdoutText();
  return run;
}

void expectRunEnded(const ScriptedRun& run, const std::vector<std::string>& messages) {
  // ASSERT_TRUE returns from this function, which keeps the lines below from dereferencing an
  // empty optional.
  ASSERT_TRUE(run.station) << "the station did not end\n" << run.console;
  EXPECT_EQ(run.station->failure, "");
  EXPECT_TRUE(run.station->deviceClosed);
  std::vector<std::string> expected{getAllTestsMessage};
  expected.insert(expected.end(), messages.begin(), messages.end());
  EXPECT_EQ(run.station->messages, expected) << run.console;
  EXPECT_EQ(run.exitStatus, std::optional<int>(0)) << run.console;
}

}  // namespace dvz
