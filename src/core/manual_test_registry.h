#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace dvz {

class ViewController;

// A manual test's start operation: lays the test out on the runner's page and returns; the test
// ends later, through the runner's reporters.
using ManualTestStart = std::function<void(ViewController& runner)>;

// One row of the dispatch table.
struct ManualTestRow {
  std::string_view name;  // the name its messages carry, and the one a start registers under
  // The token matches only as this name + "@" + the run's Live Call number.
  bool takesLiveCallNumber = false;
  // The runner presents the page first and starts the test once it is on screen.
  bool startsOnPresentedPage = false;
};

// The 38 rows, in the order tokens are matched.
std::span<const ManualTestRow> manualTestRows();

// The first row that `token` matches exactly, or none.
const ManualTestRow* findManualTestRow(const std::string& token, const std::string& liveCallNum);

// Gives the row called `rowName` its start operation, replacing an earlier one. False for a name
// that is not in the table.
bool registerManualTestStart(std::string_view rowName, ManualTestStart start);
// The row's start operation; empty while its test is not built, so the row matches nothing.
ManualTestStart manualTestStart(std::string_view rowName);
// Forgets every registered start operation (test isolation).
void resetManualTestRegistryForTesting();

}  // namespace dvz
