#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/app_fixture.h"
#include "diagnostics/automatic/automatic_test_view_controller.h"

namespace dvz::apptest {

// One change seen while the automatic phase runs, at its time after the scheduler has run: a
// row's result text ("Battery: Running"), a record ("record A_Battery#Pass") or the dismissal
// with the hand-back flag it leaves ("dismissed, manual tests follow").
struct PhaseEvent {
  std::int64_t ms;
  std::string what;
  bool operator==(const PhaseEvent&) const = default;
  auto operator<=>(const PhaseEvent&) const = default;
};
void PrintTo(const PhaseEvent& event, std::ostream* os);


// A virtual-time device launched with a test list in hand: its start-up chain runs, hands the
// list to the runner, and the runner presents the automatic-tests screen.
class AutomaticPhaseTest : public AppTest {
 protected:
  static constexpr std::int64_t kSchedulerAfterLoadMs = 500;

  // Sets the machine identifier before launch; modelName() follows it.
  static void useModel(const std::string& machine);

  // Launches with `list`, optionally connects a station, and lets time run until the
  // automatic-tests screen has loaded. Null (and a test failure) when it never comes.
  std::shared_ptr<AutomaticTestViewController> startList(const std::string& list,
                                                         bool withStation = false);

  // Milliseconds since the scheduler ran (negative before).
  std::int64_t sinceSchedulerMs() const;
  // Lets time run until `ms` after the scheduler.
  void runToSchedulerMs(std::int64_t ms);
  bool screenShown() const { return screen && screen->presentingViewController() != nullptr; }

  // Runs task by task up to `untilMs` after the scheduler, noting every change of the rows'
  // results, every record and the dismissal. Events of one moment come sorted by their text.
  std::vector<PhaseEvent> runTimeline(std::int64_t untilMs);
  // The time after the scheduler at which the screen is dismissed; none within `limitMs`.
  std::optional<std::int64_t> runUntilClosed(std::int64_t limitMs = 30'000);

  std::string resultText(long row) const;
  UIColor resultColour(long row) const;
  const std::vector<std::string>& records() const;

  std::shared_ptr<ViewController> runner;
  std::shared_ptr<AutomaticTestViewController> screen;
  std::unique_ptr<Station> station;
  TimePoint loadedAt{};
};

}  // namespace dvz::apptest
