#pragma once

#include <memory>
#include <string>

namespace dvz {

class ViewController;

// The never-shown runner that carries the lists and records between the screens.
std::shared_ptr<ViewController> sharedViewController();

// Process-wide values of the run.
std::string& receivedTestList();
std::string& connectionStatus();
bool& skipStartupProgress();

// Resets the process-wide values above and the shared runner (test isolation).
void resetRunnerGlobalsForTesting();

}  // namespace dvz
